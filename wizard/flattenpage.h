#pragma once

#include <QWizardPage>

#include <memory>

QT_BEGIN_NAMESPACE
class QSortFilterProxyModel;
QT_END_NAMESPACE

namespace Ui {
class FlattenPage;
}

namespace brisel {

class ItemDefsModel;

// Lists the cells whose instances occur in the design and has the host flatten the checked ones when the
// page is committed.
class FlattenPage : public QWizardPage
{
    Q_OBJECT

public:
    explicit FlattenPage(QWidget *parent = nullptr);
    ~FlattenPage() override;

    // Asks the host for the design's item definitions; a design without any keeps the current table.
    void loadItemDefs(const QString &designName);
    bool nothingToFlatten() const { return m_nothingToFlatten; }
    ItemDefsModel *itemDefsModel() const { return m_model; }

    bool validatePage() override;

private:
    std::unique_ptr<Ui::FlattenPage> m_ui;
    QSortFilterProxyModel *m_proxy;
    ItemDefsModel *m_model = nullptr;
    QString m_designName;
    bool m_nothingToFlatten = false;
};

} // namespace brisel

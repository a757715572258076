#pragma once

#include "model/designtypes.h"

#include <QPointer>
#include <QWizardPage>

#include <memory>

QT_BEGIN_NAMESPACE
class QMessageBox;
QT_END_NAMESPACE

namespace Ui {
class NetsPage;
}

namespace brisel {

class EMSetupWizard;
class NetsItemModel;
class NetsProxyModel;
class NetsTableView;

// The nets of the design's layout view: check the nets to model, type, rename and filter them, take the
// selection from the layout and highlight the selected nets there.
class NetsPage : public QWizardPage
{
    Q_OBJECT

public:
    // The Reset button and re-reading after a rename go to wizard, which is the page's parent normally.
    explicit NetsPage(QWidget *parent = nullptr);
    ~NetsPage() override;

    // Shows the nets of design's first layout view in a new model, replacing the old one.
    void setDesign(const SharedDesignP &design);

    NetsItemModel *netsModel() const;
    NetsProxyModel *proxy() const { return m_proxy; }
    NetsTableView *view() const;

    void initializePage() override;
    void cleanupPage() override;
    bool validatePage() override;

public slots:
    void aboutToChangeNetName();
    void netNameChanged();
    void netNameChangeFailed(const QString &message);
    void netTypeChangeFailed(const QString &message);

private:
    void endRenameWait();

    std::unique_ptr<Ui::NetsPage> m_ui;
    QPointer<EMSetupWizard> m_wizard;
    NetsProxyModel *m_proxy;
    QMessageBox *m_renameBox;
    bool m_renaming = false;
};

} // namespace brisel

#pragma once

#include <QDialog>
#include <QStringList>

#include <memory>

namespace Ui {
class OaViewSelector;
}

namespace brisel {

// Lets the user pick one view name from a list; the first name starts selected.
class OaViewSelector : public QDialog
{
    Q_OBJECT

public:
    explicit OaViewSelector(const QStringList &viewNames, QWidget *parent = nullptr);
    ~OaViewSelector() override;

    // The text of the first selected item, or an empty text when nothing is selected.
    QString selectedView() const;

private:
    void fill(const QStringList &viewNames);

    std::unique_ptr<Ui::OaViewSelector> m_ui;
};

} // namespace brisel

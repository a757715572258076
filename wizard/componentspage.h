#pragma once

#include <QWizardPage>

namespace brisel {

// The components that the checked nets reach.
class ComponentsPage : public QWizardPage
{
    Q_OBJECT

public:
    explicit ComponentsPage(QWidget *parent = nullptr);
};

} // namespace brisel

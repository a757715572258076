#pragma once

#include <QWizardPage>

namespace brisel {

// The pins that the checked nets reach.
class PinsPage : public QWizardPage
{
    Q_OBJECT

public:
    explicit PinsPage(QWidget *parent = nullptr);
};

} // namespace brisel

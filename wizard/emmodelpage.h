#pragma once

#include <QWizardPage>

namespace brisel {

// The EM setup view and frequency plan of the EM model.
class EMModelPage : public QWizardPage
{
    Q_OBJECT

public:
    explicit EMModelPage(QWidget *parent = nullptr);

    // The EM setup view name chosen on the page; empty while none is chosen.
    QString selectedEmSetup() const;
};

} // namespace brisel

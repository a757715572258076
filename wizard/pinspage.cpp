/*
 * Sets the titles of the wizard page where the user inspects the pins on the checked nets.
 */
#include "pinspage.h"

namespace brisel {

PinsPage::PinsPage(QWidget *parent)
    : QWizardPage(parent)
{
    setWindowTitle(QStringLiteral("WizardPage"));
    setTitle(tr("Pins"));
    setSubTitle(tr("Inspect the pins. Pins on unchecked nets are disabled and will be deleted from the output design."));
}

} // namespace brisel

/*
 * A wizard page that sets its window title, title and subtitle; the wizard asks it for the EM
 * setup view name through selectedEmSetup.
 */
#include "emmodelpage.h"

namespace brisel {

EMModelPage::EMModelPage(QWidget *parent)
    : QWizardPage(parent)
{
    setWindowTitle(QStringLiteral("WizardPage"));
    setTitle(tr("EM Simulation Setup"));
    setSubTitle(tr("Specify the EM simulation setup. The selected EM Setup View will be used as template."));
}

QString EMModelPage::selectedEmSetup() const
{
    return QString();
}

} // namespace brisel

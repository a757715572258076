/*
 * Sets the titles of the final wizard page, whose subtitle tells the user to click Finish.
 */
#include "summarypage.h"

namespace brisel {

SummaryPage::SummaryPage(QWidget *parent)
    : QWizardPage(parent)
{
    setWindowTitle(QStringLiteral("WizardPage"));
    setTitle(tr("Summary"));
    setSubTitle(tr("Click finish to complete the setup and start the output design generation."));
}

} // namespace brisel

/*
 * A wizard page that only sets its window title, title and subtitle; the subtitle says that
 * components with pins on unchecked nets are disabled and deleted from the output design.
 */
#include "componentspage.h"

namespace brisel {

ComponentsPage::ComponentsPage(QWidget *parent)
    : QWizardPage(parent)
{
    setWindowTitle(QStringLiteral("WizardPage"));
    setTitle(tr("Components"));
    setSubTitle(tr("Inspect the components. Components with pins on unchecked nets are disabled and will be deleted from the output design."));
}

} // namespace brisel

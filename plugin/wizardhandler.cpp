#include "wizardhandler.h"

#include "host/callarguments.h"
#include "wizard/emsetupwizard.h"

#include <QWidget>

namespace brisel {

TarnValue *RaVo_brisel_openEMSetupWizard()
{
    QWidget *window = windowArgument();
    if (!window)
        return nullptr;
    auto *wizard = window->findChild<EMSetupWizard *>(QStringLiteral("brisel_setup"), Qt::FindDirectChildrenOnly);
    if (!wizard)
        wizard = new EMSetupWizard(window);
    wizard->restart();
    wizard->show();
    return nullptr;
}

} // namespace brisel

/*
 * Opens the setup wizard on the host window in argument 0. It reuses a direct child named
 * "brisel_setup" when there is one, or else creates one parented to that window, and calls
 * restart() before show(). Both the handler and its fallback answer NULL.
 */
#include "wizardhandler.h"

#include "host/callarguments.h"
#include "host/handlerguard.h"
#include "wizard/emsetupwizard.h"

#include <QWidget>

namespace brisel {

TarnValue *RaVo_brisel_openEMSetupWizard()
{
    return guardedHandler(
        "RaVo_brisel_openEMSetupWizard",
        []() -> TarnValue * {
            QWidget *window = windowArgument();
            if (!window)
                return nullptr;
            auto *wizard =
                window->findChild<EMSetupWizard *>(QStringLiteral("brisel_setup"), Qt::FindDirectChildrenOnly);
            if (!wizard)
                wizard = new EMSetupWizard(window);
            wizard->restart();
            wizard->show();
            return nullptr;
        },
        []() -> TarnValue * { return nullptr; });
}

} // namespace brisel

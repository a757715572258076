/*
 * Sets up and tears down what each extraction dialog test shares: a plugin registration and box
 * setup run once, a fresh state and shown window before each test, and checks after it.
 */
#include "dialogfixture.h"

#include "boardfixture.h"
#include "boxes.h"

#include "plugin/registration.h"
#include "tarnhost/commands/hostcommands.h"
#include "tarnhost/runtime/tarnhostruntime.h"

#include <QApplication>
#include <QWidget>
#include <QtTest>

void DialogFixture::initTestCase()
{
    RegisterLibraryContents(tarnhost::Runtime::instance().pluginManager());
    boxes::setUp();
}

void DialogFixture::init()
{
    tarnhost::HostCommands::instance().reset();
    state = fixture::makeState();
    window = std::make_unique<QWidget>();
    // Scripts address widgets through this object name, as in "analyzerWindow/analysisTree".
    window->setObjectName(QStringLiteral("analyzerWindow"));
    window->resize(300, 200);
    window->show();
}

void DialogFixture::cleanup(QWidget *dialog)
{
    QCOMPARE(boxes::take(), QStringList());
    delete dialog;
    window.reset();
    // The window is already deleted here, so any widget still listed has outlived both the dialog
    // and the window.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

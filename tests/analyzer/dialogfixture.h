#pragma once

#include "model/designtypes.h"

#include <memory>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

// What the tests of the extraction dialogs share: the library registered with the in-process stand-in
// host, its commands forgotten before each test, a fresh state on the PDN board, and a window standing
// for the analyzer's, which the window-modal dialogs block.
class DialogFixture
{
public:
    static void initTestCase();
    void init();
    // Fails the test when a box was left unanswered or unexpected; then deletes the dialog and the window
    // and checks that no top-level widget is left over.
    void cleanup(QWidget *dialog);

    brisel::SharedAnalyzerDataP state;
    std::unique_ptr<QWidget> window;
};

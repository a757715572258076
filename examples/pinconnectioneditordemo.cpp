// Opens the pin connection editor on a PDN analysis of examples/pdn_board.xml as a window of the stand-in
// host, with the plug-in registered in-process, and runs tarnhost scripts that drive it with the GUI
// built-ins. Until the analyzer window exists this is how a script reaches the editor:
//   build/tests/analyzer/pin_connection_editor_demo examples/pin_connection_editor.tarn

#include "analyzer/pinconnectioneditor.h"
#include "model/analyzerdata.h"
#include "model/circuitconnection.h"
#include "model/design.h"
#include "model/pdnext.h"
#include "plugin/registration.h"
#include "tarnhost/commands/hostcommands.h"
#include "tarnhost/gui/guibuiltins.h"
#include "tarnhost/runtime/tarnhostruntime.h"

#include <QApplication>
#include <QFile>

#include <cstdio>

#ifndef BRISEL_SOURCE_DIR
#define BRISEL_SOURCE_DIR "."
#endif

using namespace brisel;

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s SCRIPT...\n", argv[0]);
        return 2;
    }
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(argc, argv);
    tarnhost::Runtime &runtime = tarnhost::Runtime::instance();
    tarnhost::HostCommands::instance();
    tarnhost::GuiBuiltins::instance();
    RegisterLibraryContents(runtime.pluginManager());

    // The analyzer's state: the board and one new PDN analysis (vrm001, load001, the EM model, Gnd).
    AnalyzerData data;
    bool ok = true;
    data.design = std::make_shared<Design>(QStringLiteral(BRISEL_SOURCE_DIR "/examples/pdn_board.xml"), &ok);
    if (!ok) {
        std::fprintf(stderr, "examples/pdn_board.xml does not read\n");
        return 1;
    }
    data.pdnExts.append(std::make_shared<PdnExt>(QStringLiteral("pdn1"), *data.design->cell, QList<QStringList>()));
    data.valid = true;

    // As the PDN dialog does: a copy of the analysis's circuit, and the measured load's pins to wire.
    auto editor = std::make_unique<PinConnectionEditor>();
    editor->setWindowTitle(QStringLiteral("Pin connections: pdn1"));
    editor->setCircuitConnection(std::make_shared<CircuitConnection>(*data.pdnExts.first()->circuitConnection()),
                                 data.design);
    editor->setHighlightList({QStringLiteral("load001,1,2")});
    editor->resize(520, 760);
    editor->show();

    int status = 0;
    for (int i = 1; i < argc && status == 0; ++i) {
        QFile script(QString::fromLocal8Bit(argv[i]));
        if (!script.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            status = 1;
        } else if (!runtime.run(script.readAll(), script.fileName())) {
            status = 1;
        }
    }
    std::printf("connection setup error: %s\n", editor->hasConnectionSetupError() ? "yes" : "no");
    editor.reset();
    runtime.destroyMainWindow();
    return status;
}

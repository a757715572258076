// Opens the signal path and the PDN extraction dialogs on new analyses of examples/pdn_board.xml over the
// stand-in host's main window, with the plug-in registered in-process, and runs tarnhost scripts that drive
// them with the GUI built-ins. It prints the analyses as the dialogs left them. Until the analyzer's window
// exists this is how a script reaches the dialogs:
//   build/tests/analyzer/extraction_dialogs_demo examples/extraction_dialogs.tarn

#include "analyzer/pdnextdlg.h"
#include "analyzer/signalpathextdlg.h"
#include "model/analyzerdata.h"
#include "model/circuitconnection.h"
#include "model/design.h"
#include "model/pdnext.h"
#include "model/signalpathext.h"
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

    // The analyzer's state: the board, one new signal path and one new PDN analysis.
    auto data = std::make_shared<AnalyzerData>();
    bool ok = true;
    data->design = std::make_shared<Design>(QStringLiteral(BRISEL_SOURCE_DIR "/examples/pdn_board.xml"), &ok);
    if (!ok) {
        std::fprintf(stderr, "examples/pdn_board.xml does not read\n");
        return 1;
    }
    const Cell &cell = *data->design->cell;
    data->signalPathExts.append(
        std::make_shared<SignalPathExt>(QStringLiteral("pdnboard_line_analysis001"), cell, QList<QStringList>()));
    data->pdnExts.append(
        std::make_shared<PdnExt>(QStringLiteral("pdnboard_pdn_analysis001"), cell, QList<QStringList>()));
    data->valid = true;

    QWidget *host = runtime.mainWindow();
    host->show();
    auto *signalPath = new SignalPathExtDlg(data, 0, host);
    signalPath->resize(1000, 720);
    signalPath->show();
    auto *pdn = new PdnExtDlg(data, 0, host);
    pdn->resize(1060, 720);
    pdn->show();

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
    const SignalPathExt &line = *data->signalPathExts.first();
    std::printf("signal path: %s success %d\n%s\n", qPrintable(line.name()), int(line.success()),
                qPrintable(line.circuitList()));
    const PdnExt &network = *data->pdnExts.first();
    std::printf("pdn: %s success %d calcCurrent %d\n%s\n", qPrintable(network.name()), int(network.success()),
                int(network.calcCurrent()), qPrintable(network.measurementList()));
    runtime.destroyMainWindow();
    return status;
}

// Imports the largest demo board and prints the time as a multiple of one pass that only tokenizes the
// same file (goal: at most 3x), then the time to draw it once in the layout window, in milliseconds
// and as a multiple of the import. Each time is the best of several runs. Not a test: run it in a
// release build (make bench).

#include "tarnhost/kicad/boardimport.h"
#include "tarnhost/kicad/kicadboardreader.h"
#include "tarnhost/kicad/sexpr.h"
#include "tarnhost/layout/layoutwindow.h"
#include "tarnhost/workspace/board.h"
#include "tarnhost/workspace/workspace.h"

#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace tarnhost;

namespace {

// The fastest of several runs, in milliseconds: on a busy machine the least disturbed one.
double bestMs(int runs, const std::function<void()> &work)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        work();
        best = std::min(best, clock.nsecsElapsed() / 1e6);
    }
    return best;
}

QString largestDemoBoard()
{
    QString largest;
    qint64 size = -1;
    QDirIterator it(QStringLiteral("/usr/share/kicad/demos"), {QStringLiteral("*.kicad_pcb")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo file(it.next());
        if (file.size() > size) {
            size = file.size();
            largest = file.filePath();
        }
    }
    return largest;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : largestDemoBoard();
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bench_import: no board to read (install kicad-demos or name a file)\n");
        return 1;
    }
    const QByteArray text = file.readAll();
    constexpr int runs = 15;

    // Tokenizing and importing take turns, so that both see the same machine.
    qint64 tokens = 0;
    auto board = std::make_shared<Board>();
    double tokenize = 1e300;
    double import = 1e300;
    for (int i = 0; i < runs; ++i) {
        tokenize = std::min(tokenize, bestMs(1, [&] {
            SExprLexer lexer(text);
            tokens = 0;
            while (lexer.next().kind < SExprToken::End)
                ++tokens;
        }));
        import = std::min(import, bestMs(1, [&] {
            QString error;
            if (!KicadBoardReader::read(text, board.get(), &error))
                std::fprintf(stderr, "bench_import: %s\n", qPrintable(error));
        }));
    }
    std::printf("board: %s, %.1f MB, %lld tokens, %lld nets, %lld footprints, %d pads, %lld tracks, %lld vias\n",
                qPrintable(QFileInfo(path).fileName()), text.size() / 1e6, tokens, qint64(board->nets.size()),
                qint64(board->footprints.size()), board->padCount(), qint64(board->tracks.size()),
                qint64(board->vias.size()));
    std::printf("tokenize: %.1f ms\n", tokenize);
    std::printf("import: %.2fx tokenize (%.1f ms; goal at most 3x)\n", import / tokenize, import);

    // The whole import as a user runs it: the file read, footprint cells and the layout written to a workspace.
    QTemporaryDir directory;
    Workspace workspace(directory.path());
    const double intoWorkspace = bestMs(3, [&] {
        QString error;
        if (importBoard(workspace, path, QStringLiteral("bench"), QString(), &error).isEmpty())
            std::fprintf(stderr, "bench_import: %s\n", qPrintable(error));
    });
    std::printf("import into a workspace, files written: %.1f ms\n", intoWorkspace);

    LayoutWindow window;
    window.resize(1400, 900);
    window.setDesign(QStringLiteral("bench:board:layout"), board);
    window.show();
    app.processEvents();
    const double draw = bestMs(runs, [&] { window.grab(); });
    std::printf("draw: %.1f ms, %.2fx import (layout window of 1400 x 900 pixels)\n", draw, draw / import);
    return 0;
}

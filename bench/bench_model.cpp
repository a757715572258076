// Reads, copies, compares and writes a board-sized design and prints each time as a multiple of parsing
// the same file with QDomDocument alone. Not a test: run it in a release build.

#include "model/design.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

using namespace brisel;

namespace {

// 100,000 - 5,000 × 4 = 80,000 terms sit directly in the view and 20,000 in components.
constexpr int netCount = 20000;
constexpr int termCount = 100000;      // of which componentCount * termsPerComponent in components
constexpr int pinsPerTerm = 2;         // 200,000 pins
constexpr int componentCount = 5000;
constexpr int termsPerComponent = 4;

QByteArray number(double value)
{
    // Eight significant digits in the shortest of fixed or exponent notation.
    return QByteArray::number(value, 'g', 8);
}

void appendPin(QByteArray &out, const QByteArray &name, int termNumber, const QByteArray &netName, int seed)
{
    // Each pin is a 0.25 by 0.125 rectangle whose corner moves with seed; seed 0 puts it at 1000,
    // 2000.
    const double x = 1000.0 + seed * 0.12345678;
    const double y = 2000.0 - seed * 0.087654321;
    out += "<pin name=\"" + name + "\"><type>InstPin</type><layerId name=\"TOP\"/><geoType>2</geoType><points>";
    out += "<point>" + number(x) + ' ' + number(y) + "</point>";
    out += "<point>" + number(x + 0.25) + ' ' + number(y) + "</point>";
    out += "<point>" + number(x + 0.25) + ' ' + number(y + 0.125) + "</point>";
    out += "<point>" + number(x) + ' ' + number(y + 0.125) + "</point>";
    out += "</points><term_number>" + QByteArray::number(termNumber) + "</term_number><net_name>" + netName
        + "</net_name></pin>";
}

void appendTerm(QByteArray &out, const QByteArray &name, int number, int netIndex, int seed)
{
    // Net names "N0" to "N19999" match the names written in the nets section, as long as netIndex
    // < netCount.
    const QByteArray netName = "N" + QByteArray::number(netIndex);
    out += "<term name=\"" + name + "\"><number>" + QByteArray::number(number) + "</number><type>InstTerm</type>";
    out += "<net_name>" + netName + "</net_name><pins>";
    for (int p = 0; p < pinsPerTerm; ++p)
        appendPin(out, name + '_' + QByteArray::number(p), number, netName, seed * pinsPerTerm + p);
    out += "</pins></term>";
}

// The setup file as the host writes it.
QByteArray setupFile()
{
    QByteArray out;
    // 200 MiB is reserved up front, so appending does not reallocate while the text stays below
    // that size.
    out.reserve(200 * 1024 * 1024);
    out += "<design version=\"1.0\"><cell name=\"board\"><library>proj</library><view name=\"layout\">"
           "<type>Layout</type><nets>";
    static const char *types[] = {"Signal", "Power", "Ground"};
    for (int n = 0; n < netCount; ++n) {
        // Every seventh net (n % 7 == 0) is disabled, and types cycle Signal, Power, Ground; net 0
        // is a disabled Signal.
        out += "<net name=\"N" + QByteArray::number(n) + "\" enabled=\"" + (n % 7 ? "1" : "0") + "\"><type>"
            + types[n % 3] + "</type><term_names/></net>";
    }
    out += "</nets><terms>";
    const int viewTerms = termCount - componentCount * termsPerComponent;
    // seed runs on through the view terms and the component terms alike, so every term gets its
    // own coordinates.
    int seed = 0;
    for (int t = 0; t < viewTerms; ++t, ++seed)
        appendTerm(out, "T" + QByteArray::number(t), t + 1, t % netCount, seed);
    out += "</terms><components>";
    for (int c = 0; c < componentCount; ++c) {
        out += "<component name=\"U" + QByteArray::number(c) + "\"><type>Device</type><cell_name>lib:part"
            + QByteArray::number(c % 50) + "</cell_name><terms>";
        for (int t = 0; t < termsPerComponent; ++t, ++seed)
            appendTerm(out, QByteArray::number(t + 1), t + 1, (c * 13 + t * 7) % netCount, seed);
        out += "</terms><ComponentParams><ComponentParam name=\"R\"><value>50</value><unit>Ohm</unit>"
               "</ComponentParam><ComponentParam name=\"C\"><value>1.5</value><unit>nF</unit></ComponentParam>"
               "</ComponentParams></component>";
    }
    out += "</components></view></cell><frequencyPlan mode=\"0\" adaptive=\"1\"><frequency>1e9</frequency>"
           "<frequency>5e9</frequency></frequencyPlan></design>\n";
    return out;
}

// Best of a few runs: the machine is shared, the fastest run is the least disturbed one. prepare runs
// untimed before each run, so that freeing the previous result is not counted.
double bestMs(int runs, const std::function<void()> &work, const std::function<void()> &prepare = {})
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        // Runs before the timer starts, so the prepare work is left out of the time.
        if (prepare)
            prepare();
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

QString peakMemory()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return QStringLiteral("unknown");
    for (const QByteArray &line : status.readAll().split('\n')) {
        // VmHWM is the process's peak resident size; mid(6) drops the six characters "VmHWM:",
        // leaving a figure such as "123 kB".
        if (line.startsWith("VmHWM:"))
            return QString::fromLatin1(line.mid(6).trimmed());
    }
    return QStringLiteral("unknown");
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString setupName = dir.filePath(QStringLiteral("setup.xml"));
    {
        // Kept in its own scope, so the QFile is closed and flushed before anything reads the
        // file.
        QFile file(setupName);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(setupFile());
    }
    // Runs per figure, best kept; an argument changes it (1 for profiling).
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 3;
    std::printf("design: %d nets, %d terms, %d pins, %d components, %lld bytes\n", netCount, termCount,
                termCount * pinsPerTerm, componentCount, static_cast<long long>(QFileInfo(setupName).size()));

    const double parse = bestMs(runs, [&] {
        QFile file(setupName);
        file.open(QIODevice::ReadOnly);
        QDomDocument doc;
        if (!doc.setContent(&file))
            std::printf("parse failed\n");
    });

    std::unique_ptr<Design> design;
    // The design from the last run stays alive and is the one that copy, compare and write use.
    const double read = bestMs(runs, [&] {
        bool ok = true;
        design = std::make_unique<Design>(setupName, &ok);
        if (!ok)
            std::printf("read failed\n");
    }, [&] { design.reset(); });

    std::unique_ptr<Design> copy;
    // Uses Design's copy constructor; resetting the previous copy is left out of the time.
    const double copyMs = bestMs(runs, [&] { copy = std::make_unique<Design>(*design); }, [&] { copy.reset(); });

    bool equal = false;
    // Compares a fresh copy with its source, so any difference is reported.
    const double compare = bestMs(runs, [&] { equal = *copy == *design; });
    if (!equal)
        std::printf("copies differ\n");

    const QString writtenName = dir.filePath(QStringLiteral("written.xml"));
    const double write = bestMs(runs, [&] {
        // Writes the design from the last read run to a file of its own, leaving setup.xml
        // unchanged.
        if (!design->write(writtenName))
            std::printf("write failed\n");
    });

    std::printf("parse: %.0f ms\n", parse);
    std::printf("read: %.2fx parse\n", read / parse);
    std::printf("copy: %.2fx parse\n", copyMs / parse);
    std::printf("compare: %.2fx parse\n", compare / parse);
    std::printf("write: %.2fx parse\n", write / parse);
    // The peak of the whole process, so it also covers the setup text built at the start, not one
    // design alone.
    std::printf("peak memory: %s\n", qPrintable(peakMemory()));
    return 0;
}

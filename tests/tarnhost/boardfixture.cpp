/*
 * Gives the tests the paths of the board files they read, and a second count of a board's
 * contents. The paths are the small board under the source tree, demo boards under a fixed system
 * folder, and the demo names relative to that folder. The count is the JSON object that an
 * external Python script prints for a given file.
 */
#include "boardfixture.h"

#include <QJsonDocument>
#include <QProcess>

namespace boards {

QString smallBoard()
{
    return QStringLiteral(BRISEL_SOURCE_DIR "/tests/tarnhost/data/small.kicad_pcb");
}

QString demo(const QString &name)
{
    return QStringLiteral("/usr/share/kicad/demos/") + name;
}

QStringList demoNames()
{
    return {QStringLiteral("microwave/microwave.kicad_pcb"),
            QStringLiteral("custom_pads_test/custom_pads_test.kicad_pcb"),
            QStringLiteral("pic_programmer/pic_programmer.kicad_pcb"),
            QStringLiteral("stickhub/StickHub.kicad_pcb"),
            QStringLiteral("interf_u/interf_u.kicad_pcb"),
            QStringLiteral("kit-dev-coldfire-xilinx_5213/kit-dev-coldfire-xilinx_5213.kicad_pcb"),
            QStringLiteral("video/video.kicad_pcb")};
}

QJsonObject independentCount(const QString &file)
{
    QProcess process;
    process.start(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral(BRISEL_SOURCE_DIR "/tests/tarnhost/kicad_count.py"), file});
    // Waits up to 120000 ms. A timeout, a failed start or a nonzero exit code gives an empty
    // object, so a caller comparing counts finds no keys rather than partial output.
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return {};
    // Output that does not parse as a JSON object also yields an empty object.
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

} // namespace boards

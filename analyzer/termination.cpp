#include "termination.h"

#include "model/circuitconstants.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace brisel {

namespace {

// Values reach the state file, so they never depend on the user's locale.
double readNumber(const QString &text, bool *ok)
{
    return QLocale::c().toDouble(text.trimmed(), ok);
}

} // namespace

QString Termination::instanceName() const
{
    return cellName.section(u':', 1);
}

Termination makeTermination(int type, double number, double imaginary)
{
    Termination t;
    t.type = type;
    switch (type) {
    case TerminationLumpedR:
        t.parameterName = QStringLiteral("R");
        t.value = QStringLiteral("%1 %2").arg(number).arg(QStringLiteral("Ohm"));
        t.cellName = ResistorCellName;
        t.baseName = QStringLiteral("R");
        break;
    case TerminationLumpedL:
        t.parameterName = QStringLiteral("L");
        t.value = QStringLiteral("%1 %2").arg(number * 1e-9).arg(QStringLiteral("H"));
        t.cellName = InductorCellName;
        t.baseName = QStringLiteral("L");
        break;
    case TerminationLumpedC:
        t.parameterName = QStringLiteral("C");
        t.value = QStringLiteral("%1 %2").arg(number * 1e-12).arg(QStringLiteral("F"));
        t.cellName = CapacitorCellName;
        t.baseName = QStringLiteral("C");
        break;
    case TerminationRealImag:
        t.parameterName = QStringLiteral("Z[1,1]");
        t.value = QStringLiteral("%1%2%3*j")
                      .arg(number)
                      .arg(imaginary >= 0 ? QStringLiteral("+") : QStringLiteral("-"))
                      .arg(std::fabs(imaginary));
        t.cellName = ImpedanceCellName;
        t.baseName = QStringLiteral("Z1P");
        break;
    default:
        t.type = TerminationShort;
        break;
    }
    return t;
}

int terminationTypeOfCell(const QString &cellName)
{
    if (cellName == ResistorCellName)
        return TerminationLumpedR;
    if (cellName == InductorCellName)
        return TerminationLumpedL;
    if (cellName == CapacitorCellName)
        return TerminationLumpedC;
    if (cellName == ImpedanceCellName)
        return TerminationRealImag;
    return -1;
}

bool terminationFieldValues(int type, const QString &value, double *number, double *imaginary)
{
    bool ok = false;
    double first = 0.0;
    double second = 0.0;
    switch (type) {
    case TerminationLumpedR:
        first = readNumber(value, &ok);
        break;
    case TerminationLumpedL:
        first = readNumber(value, &ok) / 1e-9;
        break;
    case TerminationLumpedC:
        first = readNumber(value, &ok) / 1e-12;
        break;
    case TerminationRealImag: {
        // "50-5*j": both parts, so that editing an impedance keeps its imaginary part.
        static const QRegularExpression complex(QStringLiteral(
            "^\\s*([+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][+-]?\\d+)?)\\s*([+-])\\s*"
            "((?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][+-]?\\d+)?)\\s*\\*\\s*j\\s*$"));
        const QRegularExpressionMatch match = complex.match(value);
        if (match.hasMatch()) {
            bool realOk = false;
            bool imagOk = false;
            first = readNumber(match.captured(1), &realOk);
            second = readNumber(match.captured(3), &imagOk);
            if (match.captured(2) == QLatin1String("-"))
                second = -second;
            ok = realOk && imagOk;
        } else {
            first = readNumber(value, &ok); // a plain real impedance
        }
        break;
    }
    default:
        return false;
    }
    if (!ok)
        return false;
    if (number)
        *number = first;
    if (imaginary)
        *imaginary = second;
    return true;
}

} // namespace brisel

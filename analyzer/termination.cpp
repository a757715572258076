/*
 * Converts between the pin connection editor's termination choices and what they put into a
 * circuit. makeTermination turns a type and the dialog's numbers into a cell, a parameter name and
 * a stored value string. terminationTypeOfCell maps a cell back to its type, and
 * terminationFieldValues reads a stored value back into the dialog's numbers. Lumped values are
 * stored in base units with the unit after a space, so nanohenries and picofarads are multiplied
 * by 1e-9 and 1e-12 on the way in and divided by the same factors on the way out. Impedances are
 * stored as an expression such as "50-5*j".
 */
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
    // Takes everything after the first colon, so "tora_rflib:R" gives "R"; a cell name with no
    // colon gives an empty string.
    return cellName.section(u':', 1);
}

Termination makeTermination(int type, double number, double imaginary)
{
    // The lumped types: parameter, unit, the factor from the dialog's unit to the stored one, cell, base name.
    struct Lumped
    {
        const char *parameter;
        const char *unit;
        double factor;
        const QString &cell;
        const char *base;
    };
    const Lumped lumped[] = {{"R", "Ohm", 1.0, ResistorCellName, "R"},
                             {"L", "H", 1e-9, InductorCellName, "L"},
                             {"C", "F", 1e-12, CapacitorCellName, "C"}};

    Termination t;
    t.type = type;
    if (type >= TerminationLumpedR && type <= TerminationLumpedC) {
        // The table is indexed by the type itself, because TerminationLumpedR, L and C are 0, 1
        // and 2 in the table's order; reordering either one breaks the mapping.
        const Lumped &kind = lumped[type];
        t.parameterName = QLatin1String(kind.parameter);
        // For example, resistor 50 gives "50 Ohm", since its factor is 1.
        t.value = QStringLiteral("%1 %2").arg(number * kind.factor).arg(QLatin1String(kind.unit));
        t.cellName = kind.cell;
        t.baseName = QLatin1String(kind.base);
    } else if (type == TerminationRealImag) {
        t.parameterName = QStringLiteral("Z[1,1]");
        // The sign is written separately and the imaginary magnitude goes through fabs, so number
        // 50 with imaginary -5 gives "50-5*j" and never "50+-5*j".
        t.value = QStringLiteral("%1%2%3*j")
                      .arg(number)
                      .arg(imaginary >= 0 ? QStringLiteral("+") : QStringLiteral("-"))
                      .arg(std::fabs(imaginary));
        t.cellName = ImpedanceCellName;
        t.baseName = QStringLiteral("Z1P");
    } else {
        // Every other type, including out-of-range ones, ends as a short whose strings are all
        // left empty.
        t.type = TerminationShort;
    }
    return t;
}

int terminationTypeOfCell(const QString &cellName)
{
    // The comparison is against full cell names including the library; anything else, such as the
    // empty cell name of a short, gives -1.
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
        // Undoes makeTermination's scaling, so a stored value of 1e-09 shows as 1 nanohenry.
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
        // Capture 1 is the signed real part, capture 2 the sign between the parts, and capture 3
        // the unsigned imaginary magnitude; "50-5*j" gives 50 and -5.
        if (match.hasMatch()) {
            bool realOk = false;
            bool imagOk = false;
            first = readNumber(match.captured(1), &realOk);
            second = readNumber(match.captured(3), &imagOk);
            if (match.captured(2) == QLatin1String("-"))
                second = -second;
            ok = realOk && imagOk;
        } else {
            // A plain real value leaves the imaginary part at 0.
            first = readNumber(value, &ok); // a plain real impedance
        }
        break;
    }
    // Shorts and unknown types have no field values, so the outputs are left untouched.
    default:
        return false;
    }
    // The outputs are written only on success, and either pointer may be null to skip that part.
    if (!ok)
        return false;
    if (number)
        *number = first;
    if (imaginary)
        *imaginary = second;
    return true;
}

} // namespace brisel

/*
 * Checks host-command arguments against one-letter signatures and reads them back by index, with
 * fallbacks for missing ones. A failure is reported as one "tarnhost: command: reason" line
 * through the runtime. accept builds the "expects (...), not (...)" text that fail reports when no
 * other reason is given. It also parses frequency-plan rows from a list value into FrequencyRow
 * records, scaling each number by its unit factor.
 */
#include "commandarguments.h"

#include "tarnhost/runtime/tarnhostruntime.h"

namespace tarnhost {

namespace {

using namespace Qt::StringLiterals;

QString typeName(const Value &value)
{
    if (value.isNull())
        return u"NULL"_s;
    if (value.isInteger())
        return u"integer"_s;
    if (value.isReal())
        return u"real"_s;
    if (value.isString())
        return u"string"_s;
    if (value.isBool())
        return u"boolean"_s;
    if (value.isList())
        return u"list"_s;
    // A value that matches none of the checks above is named a window.
    return u"window"_s;
}

QString expectedName(char letter)
{
    switch (letter) {
    case 'S':
        return u"string"_s;
    case 'I':
        return u"integer"_s;
    case 'B':
        return u"boolean"_s;
    case 'L':
        return u"list of strings"_s;
    case 'N':
        return u"list of strings or NULL"_s;
    default:
        return u"list"_s;
    }
}

bool matches(char letter, const Value &value)
{
    switch (letter) {
    case 'S':
        return value.isString();
    case 'I':
        return value.isInteger();
    case 'B':
        return value.isBool();
    case 'L':
        return isStringList(value);
    case 'N':
        return value.isNull() || isStringList(value);
    // Any other letter, P included, takes any list.
    default:
        return value.isList();
    }
}

// A number, or a text that starts with one ("200 (max)").
bool leadingNumber(const Value &value, double *number)
{
    if (value.isNumber()) {
        *number = value.toDouble();
        return true;
    }
    const QString text = value.toString().trimmed();
    qsizetype end = 0;
    // Only digits and dots are taken, so a sign or exponent ends the number. "200 (max)" reads as
    // 200, and text that does not start with a digit fails.
    while (end < text.size() && (text.at(end).isDigit() || text.at(end) == u'.'))
        ++end;
    bool ok = false;
    *number = text.left(end).toDouble(&ok);
    return ok;
}

} // namespace

bool isStringList(const Value &value)
{
    if (!value.isList())
        return false;
    const QList<Value> items = value.toList();
    return std::all_of(items.cbegin(), items.cend(), [](const Value &item) { return item.isString(); });
}

CommandArguments::CommandArguments(const QString &command, const QList<Value> &arguments)
    : m_command(command), m_arguments(arguments)
{
}

bool CommandArguments::accept(const char *signature)
{
    const QByteArray letters(signature);
    const qsizetype optionalFrom = letters.indexOf('|');
    // Example: "SS|S" gives types "SSS" and required 2, so two or three arguments pass the count
    // check.
    const QByteArray types = QByteArray(letters).replace("|", "");
    const qsizetype required = optionalFrom < 0 ? types.size() : optionalFrom;
    // The type loop stops at the first mismatch; arguments beyond the count are never looked at.
    bool ok = m_arguments.size() >= required && m_arguments.size() <= types.size();
    for (qsizetype i = 0; ok && i < m_arguments.size(); ++i)
        ok = matches(types.at(i), m_arguments.at(i));
    if (ok)
        return true;
    QStringList expected;
    for (qsizetype i = 0; i < types.size(); ++i)
        expected << (i >= required ? u"[%1]"_s : u"%1"_s).arg(expectedName(types.at(i)));
    QStringList given;
    for (const Value &argument : std::as_const(m_arguments))
        given << typeName(argument);
    m_error = u"expects (%1), not (%2)"_s.arg(expected.join(", "_L1), given.join(", "_L1));
    return false;
}

QString CommandArguments::string(int index) const
{
    // A missing argument reads as an empty string, 0, false or an empty list in the accessors
    // below.
    return index < m_arguments.size() ? m_arguments.at(index).toString() : QString();
}

int CommandArguments::integer(int index) const
{
    return index < m_arguments.size() ? int(m_arguments.at(index).toInt()) : 0;
}

bool CommandArguments::boolean(int index) const
{
    return index < m_arguments.size() && m_arguments.at(index).toBool();
}

QStringList CommandArguments::strings(int index) const
{
    QStringList result;
    if (index < m_arguments.size()) {
        for (const Value &item : m_arguments.at(index).toList())
            result << item.toString();
    }
    return result;
}

Value CommandArguments::fail(const Value &answer, const QString &reason) const
{
    // An empty reason falls back to the error that accept or setError left.
    Runtime::instance().reportError(u"tarnhost: %1: %2"_s.arg(m_command, reason.isEmpty() ? m_error : reason));
    return answer;
}

bool frequencyRowsFromValue(const Value &rows, QList<FrequencyRow> *result, QString *error)
{
    if (!rows.isList()) {
        *error = u"the frequency plan is not a list of rows"_s;
        return false;
    }
    // Rows are collected locally and copied to result only when all of them parse, so a failure
    // leaves result as it was.
    QList<FrequencyRow> parsed;
    int index = 0;
    for (const Value &rowValue : rows.toList()) {
        ++index;
        const QList<Value> items = rowValue.toList();
        const auto bad = [&](const QString &why) {
            *error = u"frequency plan row %1 %2"_s.arg(index).arg(why);
            return false;
        };
        if (!rowValue.isList() || items.size() < 5 || !items.at(0).isInteger() || !items.at(1).isNumber())
            return bad(u"is not list(kind, frequency, ..., unit, ...)"_s);
        FrequencyRow row;
        // Item 4 names the unit of the start value; a factor of 0 means frequencyUnitFactor did
        // not know the name, and the row is rejected.
        const double startFactor = frequencyUnitFactor(items.at(4).toString());
        if (startFactor == 0)
            return bad(u"names no unit of frequency"_s);
        row.start = items.at(1).toDouble() * startFactor;
        // Only the kinds Discrete and Adaptive are accepted; the error text names them as 0 and 3.
        switch (items.at(0).toInt()) {
        case FrequencyRow::Discrete:
            row.kind = FrequencyRow::Discrete;
            // A discrete row is a single frequency, so start and stop coincide.
            row.stop = row.start;
            break;
        case FrequencyRow::Adaptive: {
            row.kind = FrequencyRow::Adaptive;
            const QString stopUnit = items.size() > 5 ? items.at(5).toString() : QString();
            // The stop unit in item 5 defaults to the start unit when it is missing or empty.
            // Example: list(0, 1, 2, -1, "GHz", "", "", "200 (max)", 1) gives start 1 and stop 2,
            // both scaled by the GHz factor, and maxPoints 200.
            const double stopFactor = stopUnit.isEmpty() ? startFactor : frequencyUnitFactor(stopUnit);
            if (!items.at(2).isNumber() || stopFactor == 0)
                return bad(u"has no sweep end"_s);
            row.stop = items.at(2).toDouble() * stopFactor;
            double points = 0;
            // A point count that cannot be read or is below 2 leaves maxPoints at its default.
            if (items.size() > 7 && leadingNumber(items.at(7), &points) && points >= 2)
                row.maxPoints = int(points);
            break;
        }
        default:
            return bad(u"is of kind %1, not 0 (adaptive) or 3 (discrete)"_s.arg(items.at(0).toInt()));
        }
        // The check runs after scaling, so rows with mixed start and stop units compare in the
        // same unit.
        if (row.start < 0 || row.stop < row.start)
            return bad(u"holds a negative or reversed frequency range"_s);
        parsed << row;
    }
    *result = parsed;
    return true;
}

} // namespace tarnhost

/*
 * Builds host command texts with fill and the list formatters and sends them to the host's CmdOp
 * evaluator through evaluate. The take* functions convert each answer and then release it. A
 * file-wide verbose flag, set only through setVerboseMode, gates both the echo of logged command
 * texts and the "--> returns" result lines. logDevice chooses where those lines go, standard
 * output while it is null.
 */
#include "hostbridge.h"

#include "interfaceholder.h"
#include "tarninterface.h"
#include "tarnruntime.h"
#include "hostquote.h"

#include <QIODevice>

#include <cstdio>
#include <map>

namespace brisel {

namespace {

// Off until setVerboseMode is called; evaluate and every log function read it.
bool verbose = false;
// Not owned here; null means standard output.
QIODevice *logDevice = nullptr;

// One marker: % followed by one or two decimal digits, read like QString::arg reads them.
// Returns the marker number and its length, or -1 when there is no marker at pos.
int markerAt(const QString &text, qsizetype pos, qsizetype *length)
{
    // A % at the end of the text or before a non-digit is no marker and is copied as a literal.
    if (text.at(pos) != u'%' || pos + 1 >= text.size() || !text.at(pos + 1).isDigit())
        return -1;
    int number = text.at(pos + 1).digitValue();
    *length = 2;
    // At most two digits are read: %123 is marker 12 followed by a literal 3.
    if (pos + 2 < text.size() && text.at(pos + 2).isDigit()) {
        number = number * 10 + text.at(pos + 2).digitValue();
        *length = 3;
    }
    return number;
}

void writeLogLine(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    // A set device gets the bytes without a flush; standard output is flushed after each line so
    // that every entry appears at once.
    if (logDevice) {
        logDevice->write(bytes);
        return;
    }
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

// A host answer for the log: its line breaks as escapes, so that the entry stays one line.
QString oneLine(QString text)
{
    return text.replace(u'\n', QLatin1String("\\n")).replace(u'\r', QLatin1String("\\r"));
}

QString quotedItems(const QStringList &items, const QString &separator)
{
    QStringList escaped;
    escaped.reserve(items.size());
    // Each item is escaped with hostQuoted before the surrounding double quotes are added.
    for (const QString &item : items)
        escaped << u'"' + hostQuoted(item) + u'"';
    return escaped.join(separator);
}

TarnInterface *host()
{
    return tarnInterface();
}

bool hasType(TarnValue *value, TarnType type)
{
    // A null answer fails here, which is how every converter falls back to its default when the
    // host gives no answer.
    return value && value->type == type;
}

void release(TarnValue *value)
{
    // Null is skipped, so converters can release whatever evaluate returned without checking it
    // first.
    if (value)
        host()->releaseValue(value);
}

QString textOf(TarnValue *value)
{
    // A null text from the host gives an empty QString.
    const char *text = host()->stringValue(value);
    return text ? QString::fromUtf8(text) : QString();
}

} // namespace

bool verboseMode()
{
    return verbose;
}

void setBridgeLogDevice(QIODevice *device)
{
    logDevice = device;
}

namespace bridge {

// Works in two passes: the first ranks the distinct marker numbers, the second substitutes them.
// Example: "f(%1,%3,%1)" with values {a, b} ranks 1 as 0 and 3 as 1, giving "f(a,b,a)".
QString fill(const QString &templateText, const QStringList &values)
{
    // Number each distinct marker by rank, so %0 and %1 take the first two values as arg() would.
    std::map<int, int> rank;
    for (qsizetype i = 0; i < templateText.size(); ++i) {
        qsizetype length = 0;
        const int number = markerAt(templateText, i, &length);
        if (number >= 0) {
            // emplace leaves an existing entry alone, so a repeated marker keeps a single rank.
            rank.emplace(number, 0);
            i += length - 1;
        }
    }
    int next = 0;
    // std::map runs in ascending marker number, so ranks follow numeric order, not the order in
    // which markers appear.
    for (auto &entry : rank)
        entry.second = next++;

    QString result;
    result.reserve(templateText.size() + 16 * values.size());
    for (qsizetype i = 0; i < templateText.size(); ++i) {
        qsizetype length = 0;
        const int number = markerAt(templateText, i, &length);
        if (number >= 0) {
            // at() finds every number here, because the second pass meets exactly the markers the
            // first pass recorded.
            const int index = rank.at(number);
            if (index < values.size())
                result += values.at(index);
            else
                result += templateText.mid(i, length); // more markers than values: left in place
            i += length - 1;
        } else {
            result += templateText.at(i);
        }
    }
    return result;
}

QString boolText(bool value)
{
    return value ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

QString optionalQuotedList(const QStringList &items)
{
    // The leading comma lets callers append the result right after a preceding argument.
    if (items.isEmpty())
        return QStringLiteral(", NULL");
    return QStringLiteral(", list(") + quotedItems(items, QStringLiteral(", ")) + u')';
}

QString compactQuotedList(const QStringList &items)
{
    return QStringLiteral("list(") + quotedItems(items, QStringLiteral(",")) + u')';
}

QString bareList(const QStringList &items)
{
    return QStringLiteral("list(") + items.join(QStringLiteral(", ")) + u')';
}

TarnValue *evaluate(const QString &text, CommandLog log)
{
    // The text is echoed before evaluation, so a command that fails in the host is already in the
    // log.
    if (log == CommandLog::Logged && verbose)
        writeLogLine(text);
    // The answer is returned unconverted and unreleased; it may be null.
    return host()->evaluate("CmdOp", text.toUtf8().constData());
}

void takeNone(TarnValue *value)
{
    release(value);
}

bool takeBool(TarnValue *value, bool defaultValue)
{
    bool result = defaultValue;
    int read = 0;
    // Only a boolean answer is read; an integer answer gives the default.
    if (hasType(value, host()->booleanType()) && host()->booleanValue(value, &read))
        result = read != 0;
    release(value);
    return result;
}

int takeInt(TarnValue *value, int defaultValue)
{
    int result = defaultValue;
    int read = 0;
    if (hasType(value, host()->integerType()) && host()->integerValue(value, &read))
        result = read;
    release(value);
    return result;
}

QString takeString(TarnValue *value, const QString &defaultValue)
{
    QString result = defaultValue;
    if (hasType(value, host()->stringType())) {
        if (const char *text = host()->stringValue(value))
            result = QString::fromUtf8(text);
    }
    release(value);
    return result;
}

QStringList takeStringList(TarnValue *value, EmptyItems empty)
{
    QStringList result;
    // A non-list answer gives an empty list. With Skip, items whose text is null are dropped too,
    // since textOf maps null to empty.
    if (hasType(value, host()->listType())) {
        const int length = host()->listLength(value);
        for (int i = 0; i < length; ++i) {
            // Items are the list's own; they go with it.
            const QString item = textOf(host()->listItem(value, i));
            if (empty == EmptyItems::Keep || !item.isEmpty())
                result << item;
        }
    }
    release(value);
    return result;
}

QList<double> takeRealList(TarnValue *value)
{
    QList<double> result;
    if (hasType(value, host()->listType())) {
        const int length = host()->listLength(value);
        for (int i = 0; i < length; ++i) {
            double number = 0;
            // Items for which tval_real_value reports failure are left out, so the result can be
            // shorter than the host list.
            if (tval_real_value(host()->listItem(value, i), &number))
                result << number;
        }
    }
    release(value);
    return result;
}

QList<QStringList> takeStringLists(TarnValue *value)
{
    QList<QStringList> result;
    const TarnType listType = host()->listType();
    if (hasType(value, listType)) {
        const int length = host()->listLength(value);
        for (int i = 0; i < length; ++i) {
            TarnValue *inner = host()->listItem(value, i);
            // Outer items that are not lists are left out instead of becoming empty rows.
            if (hasType(inner, listType)) {
                QStringList texts;
                const int innerLength = host()->listLength(inner);
                for (int j = 0; j < innerLength; ++j) {
                    TarnValue *item = host()->listItem(inner, j);
                    texts << textOf(item);
                    release(item);
                }
                result << texts;
            }
            release(inner);
        }
    }
    release(value);
    return result;
}

bool takeTriple(TarnValue *value, QString *first, QString *second, QString *third)
{
    bool result = false;
    // A list of any other length leaves all three outputs untouched.
    if (hasType(value, host()->listType()) && host()->listLength(value) == 3) {
        *first = textOf(host()->listItem(value, 0));
        *second = textOf(host()->listItem(value, 1));
        *third = textOf(host()->listItem(value, 2));
        result = true;
    }
    release(value);
    return result;
}

QString normalizedPath(QString path)
{
    return path.replace(u'\\', u'/');
}

int splitColonRecord(const QString &record, QString *library, QString *cell, QString *view)
{
    // KeepEmptyParts keeps the positions fixed: "3::cell:view" still has four parts, with an empty
    // library.
    const QStringList parts = record.split(u':', Qt::KeepEmptyParts);
    if (parts.size() != 4)
        return 0;
    *library = parts.at(1);
    *cell = parts.at(2);
    *view = parts.at(3);
    // The outputs are written before the number is parsed, so "x:lib:cell:view" fills them and
    // still returns 0.
    return parts.at(0).toInt(); // 0 when it is not a number
}

void logString(const QString &result)
{
    if (verbose)
        writeLogLine(QStringLiteral("--> returns = \"") + oneLine(result) + u'"');
}

void logList(const QStringList &result)
{
    if (verbose)
        writeLogLine(QStringLiteral("--> returns = list(\"") + oneLine(result.join(QStringLiteral("\",\"")))
                     + QStringLiteral("\")"));
}

void logCount(int count, const char *word)
{
    // Only the count is logged, e.g. "--> returns 3 freqPlans", not the rows themselves.
    if (verbose)
        writeLogLine(QStringLiteral("--> returns %1 %2").arg(count).arg(QLatin1String(word)));
}

// Differs from logBoolB only by the missing "=" after "returns"; each command picks one.
void logBoolA(bool result)
{
    if (verbose)
        writeLogLine(QStringLiteral("--> returns ") + boolText(result));
}

void logBoolB(bool result)
{
    if (verbose)
        writeLogLine(QStringLiteral("--> returns = ") + boolText(result));
}

void logNone()
{
    if (verbose)
        writeLogLine(QStringLiteral("--> returns"));
}

void logName(const QString &name)
{
    // Unlike logString, the name is written without "=" or quotes.
    if (verbose)
        writeLogLine(QStringLiteral("--> returns ") + oneLine(name));
}

void setVerboseMode(bool on)
{
    verbose = on;
}

} // namespace bridge
} // namespace brisel

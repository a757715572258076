#pragma once

#include <QList>
#include <QString>
#include <QStringList>

QT_BEGIN_NAMESPACE
class QIODevice;
QT_END_NAMESPACE

struct TarnValue;

namespace brisel {

// Whether host commands and their results are echoed to standard output. Only the host's answer to
// Brisel_getVerboseMode changes it.
bool verboseMode();

// Sends the verbose log to device instead of standard output; null restores standard output.
void setBridgeLogDevice(QIODevice *device);

// The machinery shared by the bridge functions in hostcommands.h: building command texts, evaluating
// them in the host, converting and releasing the answers, and the verbose log.
namespace bridge {

// Fills every %N marker of templateText in one pass, numbering like QString::arg: the lowest marker
// number present takes values[0], the next lowest values[1], and so on. Substituted text is never
// scanned again, so a value containing %1 arrives as it is.
QString fill(const QString &templateText, const QStringList &values);

QString boolText(bool value);

// ", NULL" for no items, else , list("a", "b") with every item escaped.
QString optionalQuotedList(const QStringList &items);
// list("a","b") with every item escaped; list() for no items.
QString compactQuotedList(const QStringList &items);
// list(a, b): the items are expressions already and go in verbatim.
QString bareList(const QStringList &items);

// Writes the command text to the log when verbose and logCommand, then has the host evaluate it.
// The answer (possibly null) belongs to the caller; the take* converters release it.
enum class CommandLog { Silent, Logged };
TarnValue *evaluate(const QString &text, CommandLog log);

// Converters: each returns defaultValue for a null answer or one of another type, and releases the answer.
void takeNone(TarnValue *value);
bool takeBool(TarnValue *value, bool defaultValue);
int takeInt(TarnValue *value, int defaultValue);
QString takeString(TarnValue *value, const QString &defaultValue);
enum class EmptyItems { Keep, Skip };
QStringList takeStringList(TarnValue *value, EmptyItems empty);
QList<double> takeRealList(TarnValue *value);
QList<QStringList> takeStringLists(TarnValue *value);
// True only for a list of exactly three items, which then fill the outputs.
bool takeTriple(TarnValue *value, QString *first, QString *second, QString *third);

// Host paths may come with backslashes; the library works with forward slashes.
QString normalizedPath(QString path);
// "n:library:cell:view" gives n and fills the outputs; anything else gives 0 and leaves them untouched.
int splitColonRecord(const QString &record, QString *library, QString *cell, QString *view);

// Result lines of the verbose log; each writes nothing when verbose mode is off.
void logString(const QString &result);
void logList(const QStringList &result);
void logCount(int count, const char *word);
void logBoolA(bool result);
void logBoolB(bool result);
void logNone();
void logName(const QString &name);

// Only Brisel_getVerboseMode calls this.
void setVerboseMode(bool on);

} // namespace bridge
} // namespace brisel

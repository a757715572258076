#pragma once

#include "tarnhost/lang/value.h"
#include "tarnhost/workspace/frequencyrow.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tarnhost {

// The arguments of one host command or built-in, checked against the types it takes, and the one error
// line a failing call reports ("tarnhost: Brisel_setNetType: ...").
class CommandArguments
{
public:
    CommandArguments(const QString &command, const QList<Value> &arguments);

    // One letter per argument: S string, I integer, B boolean, L list of strings, N list of strings or
    // NULL, P any list; arguments after a '|' may be left out. False with a reason naming what was given.
    bool accept(const char *signature);

    int count() const { return int(m_arguments.size()); }
    const Value &value(int index) const { return m_arguments.at(index); }
    QString string(int index) const;
    int integer(int index) const;
    bool boolean(int index) const;
    QStringList strings(int index) const;  // empty for NULL or a missing argument

    QString command() const { return m_command; }
    QString error() const { return m_error; }
    void setError(const QString &reason) { m_error = reason; }
    // Reports "tarnhost: <command>: <reason>" as the host's error line and returns answer.
    Value fail(const Value &answer, const QString &reason = QString()) const;

private:
    QString m_command;
    QList<Value> m_arguments;
    QString m_error;
};

// A string list argument: a list whose items are all strings.
bool isStringList(const Value &value);

// The frequency plan rows command arguments give: list(kind, start, stop, -1, "GHz", "GHz", "", "200 (max)", 1)
// for a sweep (kind 0) and list(3, f, -1, -1, "GHz", "", "", 1, 1) for a discrete frequency, numbers in
// the units named. False with a reason for anything else.
bool frequencyRowsFromValue(const Value &rows, QList<FrequencyRow> *result, QString *error);

} // namespace tarnhost

#pragma once

#include "tarnhost/lang/syntaxnode.h"
#include "tarnhost/lang/value.h"

#include <QHash>
#include <QString>

#include <functional>

namespace tarnhost {

// Runs parsed texts: variables, constants and functions by name. Evaluation may re-enter run()
// from inside a function (a plug-in handler evaluating a command text).
class Interpreter
{
public:
    using Function = std::function<Value(const QList<Value> &arguments, QString *error)>;

    Interpreter();

    void defineFunction(const QByteArray &name, Function function);
    bool hasFunction(const QByteArray &name) const;
    void defineConstant(const QByteArray &name, const Value &value);
    bool hasConstant(const QByteArray &name) const;
    void setVariable(const QByteArray &name, const Value &value);
    Value variable(const QByteArray &name) const;

    // Parses the whole text, then runs its statements in order; the result is the last statement's.
    // On the first error: false, NULL result and "source:line:column: reason" in *error.
    bool run(const QByteArray &text, const QString &source, Value *result, QString *error);

private:
    bool evaluate(const SyntaxNode &node, Value *out, QString *error);

    QHash<QByteArray, Function> m_functions;
    QHash<QByteArray, Value> m_constants;
    QHash<QByteArray, Value> m_variables;
};

} // namespace tarnhost

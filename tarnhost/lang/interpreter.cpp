/*
 * Runs scripts of statements. The parser turns the text into statements, each expression is
 * evaluated recursively, and a statement with a target stores its value as a variable that later
 * statements and later runs can read. A name resolves to a variable first and then to a constant,
 * so a variable shadows a constant of the same name. A call evaluates its arguments left to right
 * before invoking the registered function.
 */
#include "interpreter.h"

#include "parser.h"

namespace tarnhost {

Interpreter::Interpreter()
{
    // Wraps the evaluated arguments in a list value and never reports an error.
    defineFunction("list", [](const QList<Value> &arguments, QString *) { return Value::list(arguments); });
}

void Interpreter::defineFunction(const QByteArray &name, Function function)
{
    // Replaces any function already defined under this name.
    m_functions.insert(name, std::move(function));
}

bool Interpreter::hasFunction(const QByteArray &name) const
{
    return m_functions.contains(name);
}

void Interpreter::defineConstant(const QByteArray &name, const Value &value)
{
    m_constants.insert(name, value);
}

bool Interpreter::hasConstant(const QByteArray &name) const
{
    return m_constants.contains(name);
}

void Interpreter::setVariable(const QByteArray &name, const Value &value)
{
    m_variables.insert(name, value);
}

Value Interpreter::variable(const QByteArray &name) const
{
    return m_variables.value(name);
}

bool Interpreter::run(const QByteArray &text, const QString &source, Value *result, QString *error)
{
    // Reset first, so any failure leaves an empty result.
    if (result)
        *result = Value();
    const QString where = source.isEmpty() ? QStringLiteral("<text>") : source;
    Script script;
    QString reason;
    if (!Parser(text).parse(&script, &reason)) {
        if (error)
            *error = where + u':' + reason;
        return false;
    }
    // Holds the value of the final statement; an empty script yields an empty value.
    Value last;
    for (const Statement &statement : script) {
        if (!evaluate(statement.expression, &last, &reason)) {
            if (error)
                *error = where + u':' + reason;
            return false;
        }
        if (!statement.target.isEmpty())
            m_variables.insert(statement.target, last);
    }
    if (result)
        *result = last;
    return true;
}

bool Interpreter::evaluate(const SyntaxNode &node, Value *out, QString *error)
{
    // Writes error and out unconditionally, so callers must pass both.
    const auto fail = [&](const QString &reason) {
        *error = QStringLiteral("%1:%2: %3").arg(node.line).arg(node.column).arg(reason);
        *out = Value();
        return false;
    };
    switch (node.kind) {
    case SyntaxNode::Literal:
        *out = node.value;
        return true;
    case SyntaxNode::Name: {
        auto variable = m_variables.constFind(node.name);
        if (variable != m_variables.constEnd()) {
            *out = *variable;
            return true;
        }
        auto constant = m_constants.constFind(node.name);
        if (constant != m_constants.constEnd()) {
            *out = *constant;
            return true;
        }
        return fail(QStringLiteral("unknown name '%1'").arg(QString::fromLatin1(node.name)));
    }
    case SyntaxNode::Call: {
        // Copied: the function may redefine itself while it runs.
        const Function function = m_functions.value(node.name);
        if (!function)
            return fail(QStringLiteral("unknown function '%1'").arg(QString::fromLatin1(node.name)));
        QList<Value> arguments;
        arguments.reserve(int(node.arguments.size()));
        for (const SyntaxNode &argument : node.arguments) {
            Value value;
            // A failing argument's error keeps that argument's position, not the call's.
            if (!evaluate(argument, &value, error))
                return false;
            arguments.append(value);
        }
        QString reason;
        Value result = function(arguments, &reason);
        // A function reports failure by setting reason; its returned value is then discarded, and
        // the error reads like "3:5: f: reason".
        if (!reason.isEmpty())
            return fail(QStringLiteral("%1: %2").arg(QString::fromLatin1(node.name), reason));
        *out = result;
        return true;
    }
    }
    // Reached only for a node kind other than the three handled above.
    return fail(QStringLiteral("bad syntax node"));
}

} // namespace tarnhost

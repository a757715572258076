#pragma once

#include "tarnhost/lang/lexer.h"
#include "tarnhost/lang/syntaxnode.h"

#include <QString>

namespace tarnhost {

// Parses a script: statements `expr;` or `name = expr;`, the last ';' optional.
class Parser
{
public:
    // Deeper nesting is refused rather than risking the stack.
    static constexpr int MaximumDepth = 256;

    explicit Parser(const QByteArray &text);

    // False on the first error, with "line:column: reason" in *error.
    bool parse(Script *script, QString *error);

private:
    void shift();
    bool fail(const Token &at, const QString &reason);
    bool statement(Statement *out);
    bool expression(SyntaxNode *out, int depth);
    bool arguments(SyntaxNode *call, int depth);

    Lexer m_lexer;
    Token m_token;
    Token m_lookahead;
    QString m_error;
};

} // namespace tarnhost

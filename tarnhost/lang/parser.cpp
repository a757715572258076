/*
 * Builds a Script from text by recursive descent over a two-token window: the current token and
 * one lookahead, both pulled from the lexer. The lookahead is what tells an assignment (a name
 * followed by '=') from an expression that starts with a name. Each grammar method returns false
 * through fail(), which keeps only the first message. parse() then discards everything built, so
 * callers never see a partial script.
 */
#include "parser.h"

namespace tarnhost {

Parser::Parser(const QByteArray &text) : m_lexer(text)
{
    // Both tokens must be filled before parsing, because statement() reads the lookahead on the
    // very first token.
    m_token = m_lexer.next();
    m_lookahead = m_lexer.next();
}

void Parser::shift()
{
    m_token = m_lookahead;
    // Once End is current the lexer is not asked again, and further shifts leave End in place.
    if (m_token.kind != Token::End)
        m_lookahead = m_lexer.next();
}

bool Parser::fail(const Token &at, const QString &reason)
{
    if (m_error.isEmpty())
        m_error = QStringLiteral("%1:%2: %3").arg(at.line).arg(at.column).arg(reason);
    return false;
}

static QString describe(const Token &token)
{
    switch (token.kind) {
    case Token::End: return QStringLiteral("end of text");
    case Token::Name: return QStringLiteral("name '%1'").arg(QString::fromLatin1(token.text));
    // Long literals are cut to 40 characters of their literal form.
    case Token::Literal: return QStringLiteral("value %1").arg(token.value.literal().left(40));
    case Token::LeftParen: return QStringLiteral("'('");
    case Token::RightParen: return QStringLiteral("')'");
    case Token::Comma: return QStringLiteral("','");
    case Token::Semicolon: return QStringLiteral("';'");
    case Token::Assign: return QStringLiteral("'='");
    case Token::Minus: return QStringLiteral("'-'");
    // An Invalid token's text is already the reason, so a stray # gives: expected a value but
    // found unexpected character '#'.
    case Token::Invalid: return QString::fromLatin1(token.text);
    }
    return QString();
}

bool Parser::parse(Script *script, QString *error)
{
    script->clear();
    while (m_token.kind != Token::End) {
        if (m_token.kind == Token::Semicolon) { // empty statement
            shift();
            continue;
        }
        Statement statement;
        if (!this->statement(&statement))
            break;
        script->push_back(std::move(statement));
        if (m_token.kind == Token::Semicolon) {
            shift();
        } else if (m_token.kind != Token::End) {
            // For a = 1 f(a), the first statement ends at f and gives expected ';' but found name
            // 'f'. Likewise, a = b = 1 fails at the second '='.
            fail(m_token, QStringLiteral("expected ';' but found %1").arg(describe(m_token)));
            break;
        }
    }
    if (!m_error.isEmpty()) {
        script->clear();
        if (error)
            *error = m_error;
        return false;
    }
    return true;
}

bool Parser::statement(Statement *out)
{
    if (m_token.kind == Token::Name && m_lookahead.kind == Token::Assign) {
        out->target = m_token.text;
        shift();
        shift();
    }
    return expression(&out->expression, 0);
}

bool Parser::expression(SyntaxNode *out, int depth)
{
    if (depth > MaximumDepth)
        return fail(m_token, QStringLiteral("nesting deeper than %1 levels").arg(MaximumDepth));
    out->line = m_token.line;
    out->column = m_token.column;
    switch (m_token.kind) {
    case Token::Literal:
        out->kind = SyntaxNode::Literal;
        out->value = m_token.value;
        shift();
        return true;
    case Token::Minus:
        shift();
        // Only a number literal may follow '-', and it is folded into a negative literal. -2.5 and
        // - 5 are accepted; -x and --5 are refused.
        if (m_token.kind != Token::Literal || !m_token.value.isNumber())
            return fail(m_token, QStringLiteral("expected a number after '-' but found %1").arg(describe(m_token)));
        out->kind = SyntaxNode::Literal;
        out->value = m_token.value.isInteger() ? Value::integer(-m_token.value.toInt())
                                               : Value::real(-m_token.value.toDouble());
        shift();
        return true;
    case Token::Name:
        out->name = m_token.text;
        shift();
        // A name followed by '(' is a call, and the node keeps the name's line and column.
        if (m_token.kind != Token::LeftParen) {
            out->kind = SyntaxNode::Name;
            return true;
        }
        out->kind = SyntaxNode::Call;
        shift();
        return arguments(out, depth);
    default:
        return fail(m_token, QStringLiteral("expected a value but found %1").arg(describe(m_token)));
    }
}

bool Parser::arguments(SyntaxNode *call, int depth)
{
    if (m_token.kind == Token::RightParen) { // f() and f( ) have no arguments
        shift();
        return true;
    }
    while (true) {
        SyntaxNode argument;
        // f(,1) gives NULL and 1, f(1,) gives 1 and NULL, and f(,) gives two NULLs. The empty
        // argument takes the position of the comma or ')' after it, and its default Literal kind
        // with a default Value makes it NULL.
        if (m_token.kind == Token::Comma || m_token.kind == Token::RightParen) {
            // An empty position is NULL.
            argument.line = m_token.line;
            argument.column = m_token.column;
        } else if (!expression(&argument, depth + 1)) {
            return false;
        }
        call->arguments.push_back(std::move(argument));
        if (m_token.kind == Token::Comma) {
            shift();
            continue;
        }
        if (m_token.kind == Token::RightParen) {
            shift();
            return true;
        }
        return fail(m_token, QStringLiteral("expected ',' or ')' but found %1").arg(describe(m_token)));
    }
}

} // namespace tarnhost

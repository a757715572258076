#pragma once

#include "tarnhost/lang/value.h"

#include <QByteArray>

namespace tarnhost {

struct Token
{
    enum Kind { End, Name, Literal, LeftParen, RightParen, Comma, Semicolon, Assign, Minus, Invalid };
    Kind kind = End;
    QByteArray text;   // names; the reason for Invalid
    Value value;       // literals
    int line = 1;
    int column = 1;
};

// Splits a text into tokens; blanks, newlines and // comments separate them.
class Lexer
{
public:
    explicit Lexer(const QByteArray &text);

    Token next();

private:
    char peek(int ahead = 0) const;
    void advance();
    void skipBlanksAndComments();
    Token number(Token token);
    Token string(Token token);

    QByteArray m_text;
    int m_pos = 0;
    int m_line = 1;
    int m_column = 1;
};

} // namespace tarnhost

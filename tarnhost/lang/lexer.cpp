/*
 * Turns a byte text into tokens on demand. Each next() call skips blanks and // comments, then
 * reads one name, keyword, number, string or punctuation byte, and stamps the token with the line
 * and column where it starts. Only the byte position and the line and column counters persist
 * between calls. Errors are not thrown: they come back as an Invalid token whose text is the
 * reason.
 */
#include "lexer.h"

namespace tarnhost {

static bool isNameStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

static bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

Lexer::Lexer(const QByteArray &text) : m_text(text) {}

// Past the end this yields '\0', which is neither a name byte nor a digit, so the scanning loops
// below stop at the end of the text without their own bounds check.
char Lexer::peek(int ahead) const
{
    const int at = m_pos + ahead;
    return at < m_text.size() ? m_text.at(at) : '\0';
}

// Columns count bytes, not characters: a two-byte UTF-8 letter moves the column by 2. At the end
// of the text this does nothing.
void Lexer::advance()
{
    if (m_pos >= m_text.size())
        return;
    if (m_text.at(m_pos) == '\n') {
        ++m_line;
        m_column = 1;
    } else {
        ++m_column;
    }
    ++m_pos;
}

void Lexer::skipBlanksAndComments()
{
    while (m_pos < m_text.size()) {
        const char c = peek();
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
            advance();
        } else if (c == '/' && peek(1) == '/') {
            // The comment stops before its newline; the outer loop then consumes that newline as a
            // blank.
            while (m_pos < m_text.size() && peek() != '\n')
                advance();
        } else {
            break;
        }
    }
}

Token Lexer::next()
{
    skipBlanksAndComments();
    Token token;
    // The position is taken after skipping, so it is the token's first byte. At the end of the
    // text the token stays End with this position.
    token.line = m_line;
    token.column = m_column;
    if (m_pos >= m_text.size())
        return token;

    const char c = peek();
    if (isNameStart(c)) {
        const int start = m_pos;
        while (isNameStart(peek()) || isDigit(peek()))
            advance();
        const QByteArray name = m_text.mid(start, m_pos - start);
        // Keywords are case-sensitive: TRUE is a literal, but true is an ordinary name. NULL
        // becomes a Literal whose value is left default, which is NULL.
        if (name == "TRUE" || name == "FALSE") {
            token.kind = Token::Literal;
            token.value = Value::boolean(name == "TRUE");
        } else if (name == "NULL") {
            token.kind = Token::Literal;
        } else {
            token.kind = Token::Name;
            token.text = name;
        }
        return token;
    }
    if (isDigit(c))
        return number(token);
    if (c == '"')
        return string(token);

    // The byte is consumed before the switch, so even an unexpected one is not read again. '.' is
    // not a number start, so .5 gives unexpected character '.'.
    advance();
    switch (c) {
    case '(': token.kind = Token::LeftParen; break;
    case ')': token.kind = Token::RightParen; break;
    case ',': token.kind = Token::Comma; break;
    case ';': token.kind = Token::Semicolon; break;
    case '=': token.kind = Token::Assign; break;
    case '-': token.kind = Token::Minus; break;
    default:
        token.kind = Token::Invalid;
        if (uchar(c) >= 32 && uchar(c) < 127)
            token.text = QByteArray("unexpected character '") + c + '\'';
        else
            token.text = "unexpected character 0x" + QByteArray::number(uchar(c), 16);
        break;
    }
    return token;
}

Token Lexer::number(Token token)
{
    const int start = m_pos;
    bool isReal = false;
    while (isDigit(peek()))
        advance();
    // A dot makes a real even with no digits after it: 3. reads as 3.0, and 1.2.3 reads 1.2 and
    // leaves '.' for the next token.
    if (peek() == '.') {
        isReal = true;
        advance();
        while (isDigit(peek()))
            advance();
    }
    if (peek() == 'e' || peek() == 'E') {
        // The exponent is taken only if a digit follows the optional sign. For 2e-3, sign is 1 and
        // the digit is at peek(2), so the loop advances over 'e' and '-'. In 1e or 1e+ the 'e'
        // stays unread, and the check below reports a malformed number.
        const int sign = (peek(1) == '+' || peek(1) == '-') ? 1 : 0;
        if (isDigit(peek(1 + sign))) {
            isReal = true;
            for (int i = 0; i <= sign; ++i)
                advance();
            while (isDigit(peek()))
                advance();
        }
    }
    // A letter or underscore right after the digits, as in 12ab, is refused rather than split into
    // 12 and a name.
    if (isNameStart(peek())) {
        token.kind = Token::Invalid;
        token.text = "malformed number";
        return token;
    }
    const QByteArray text = m_text.mid(start, m_pos - start);
    token.kind = Token::Literal;
    if (isReal) {
        token.value = Value::real(text.toDouble()); // C locale, whatever the process's
        return token;
    }
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok) {
        token.kind = Token::Invalid;
        token.text = "integer out of range";
        return token;
    }
    token.value = Value::integer(value);
    return token;
}

Token Lexer::string(Token token)
{
    advance(); // opening quote
    QByteArray text;
    while (true) {
        if (m_pos >= m_text.size()) {
            token.kind = Token::Invalid;
            token.text = "unterminated string";
            return token;
        }
        const char c = peek();
        if (c == '"') {
            advance();
            break;
        }
        if (c == '\\') {
            // A backslash as the last byte makes peek(1) return '\0'; the default case tells that
            // apart as unterminated.
            const char escaped = peek(1);
            switch (escaped) {
            case '"': text += '"'; break;
            case '\\': text += '\\'; break;
            case 'n': text += '\n'; break;
            case 't': text += '\t'; break;
            case 'r': text += '\r'; break;
            default:
                token.kind = Token::Invalid;
                // This error points at the backslash, while the end-of-text check at the top of
                // the loop keeps the opening quote's position.
                token.line = m_line;
                token.column = m_column;
                token.text = m_pos + 1 < m_text.size() ? "unknown escape in string" : "unterminated string";
                return token;
            }
            advance();
            advance();
            continue;
        }
        // A raw newline is part of the string: names may contain one.
        text += c;
        advance();
    }
    token.kind = Token::Literal;
    token.value = Value::bytes(text);
    return token;
}

} // namespace tarnhost

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <array>
#include <vector>

namespace tarnhost {

// One token of an S-expression text: a parenthesis, a bare symbol or number, or a double-quoted string.
struct SExprToken
{
    enum Kind : quint8 { Open, Close, Symbol, String, End, Error };
    Kind kind = End;
    qsizetype begin = 0;   // the token's text (a string's without its quotes)
    qsizetype end = 0;
    bool escaped = false;  // a string holding backslash escapes
};

// Splits a text into tokens without building anything; the board reader's parser and the import
// benchmark's baseline share it.
class SExprLexer
{
public:
    explicit SExprLexer(QByteArrayView text) : m_text(text) {}
    inline SExprToken next();
    qsizetype position() const { return m_pos; }
    void skipTo(qsizetype position) { m_pos = position; }
    // Goes on after the list that started before position, whose head was just read; false when the
    // text ends inside it.
    bool skipList();
    // Reads (xy x y) items up to and past the closing parenthesis of the list whose head was just read,
    // appending x and y to coordinates; false, somewhere inside the list, at anything else.
    bool readPoints(std::vector<double> *coordinates);

private:
    enum CharClass : quint8 { Plain, Blank, Delimiter };
    // What each byte is: blanks separate tokens; parentheses and quotes end a symbol.
    static constexpr std::array<quint8, 256> charClasses = [] {
        std::array<quint8, 256> classes{};
        for (unsigned char c : {' ', '\n', '\t', '\r', '\f', '\v'})
            classes[c] = Blank;
        for (unsigned char c : {'(', ')', '"'})
            classes[c] = Delimiter;
        return classes;
    }();
    static quint8 classOf(char c) { return charClasses[static_cast<unsigned char>(c)]; }

    QByteArrayView m_text;
    qsizetype m_pos = 0;
};

// Inline: the parser calls it a million times for a large board.
SExprToken SExprLexer::next()
{
    const qsizetype size = m_text.size();
    const char *data = m_text.data();
    while (m_pos < size && classOf(data[m_pos]) == Blank)
        ++m_pos;
    SExprToken token;
    token.begin = m_pos;
    if (m_pos >= size) {
        token.kind = SExprToken::End;
        token.end = m_pos;
        return token;
    }
    const char c = data[m_pos];
    if (c == '(' || c == ')') {
        token.kind = c == '(' ? SExprToken::Open : SExprToken::Close;
        token.end = ++m_pos;
        return token;
    }
    if (c == '"') {
        token.kind = SExprToken::String;
        token.begin = ++m_pos;
        while (m_pos < size) {
            const char s = data[m_pos];
            if (s == '"') {
                token.end = m_pos++;
                return token;
            }
            if (s == '\\') {
                token.escaped = true;
                ++m_pos;
            }
            ++m_pos;
        }
        token.kind = SExprToken::Error; // unterminated
        token.begin -= 1;
        token.end = size;
        m_pos = size;
        return token;
    }
    token.kind = SExprToken::Symbol;
    while (m_pos < size && classOf(data[m_pos]) == Plain)
        ++m_pos;
    token.end = m_pos;
    return token;
}

// A number token's value: plain decimals fast, anything else through from_chars. ok tells whether the
// whole text is a number.
inline double sexprNumber(QByteArrayView text, bool *ok);
double sexprOtherNumber(QByteArrayView text, bool *ok);

class SExprDocument;

// A light handle on one node of a parsed document: a list, a symbol or a string.
class SExprNode
{
public:
    SExprNode() = default;

    bool isNull() const { return !m_doc; }
    explicit operator bool() const { return m_doc; }
    Q_ALWAYS_INLINE bool isList() const;   // a list whose children are nodes
    Q_ALWAYS_INLINE bool isAtom() const;    // a symbol or a string
    Q_ALWAYS_INLINE bool isString() const;
    // A list kept as text (see SExprDocument::parse): it has a head but no child nodes.
    Q_ALWAYS_INLINE bool isRaw() const;
    // A raw list's text, parentheses included.
    QByteArrayView rawText() const;
    // A raw list's points x0, y0, x1, y1, ... when it holds nothing but (xy x y) items; else false.
    bool points(const double **coordinates, qsizetype *count) const;

    // An atom's text as it stands in the file (escapes not resolved), or a list's first atom.
    Q_ALWAYS_INLINE QByteArrayView atom() const;
    QByteArrayView head() const;
    // An atom's text with escapes resolved.
    QString text() const;
    // Plain decimals are read here, anything else by from_chars.
    inline double toDouble(bool *ok) const;

    Q_ALWAYS_INLINE SExprNode firstChild() const;
    Q_ALWAYS_INLINE SExprNode next() const;
    // The index-th child (0 is a list's head).
    inline SExprNode child(int index) const;
    // The first child list whose head is name, or a null node.
    inline SExprNode find(QByteArrayView name) const;
    // Whether the list holds a child atom equal to name ("hide", "locked").
    bool hasAtom(QByteArrayView name) const;

    int line() const;  // 1-based line of the node's start

private:
    SExprNode(const SExprDocument *doc, qint32 index, qint32 limit) : m_doc(doc), m_index(index), m_limit(limit) {}
    const SExprDocument *m_doc = nullptr;
    qint32 m_index = -1;
    qint32 m_limit = 0;  // where the parent's subtree ends: no sibling at or beyond it
    friend class SExprDocument;
};

// A whole S-expression text parsed into a tree: one top-level list, nothing after it.
class SExprDocument
{
public:
    // False with a reason ("line 12: ...") for unbalanced parentheses, an unterminated string, an
    // empty text or text after the top-level list. Lists whose head is one of rawHeads are kept as
    // text, not split into nodes, and when they hold only (xy x y) items their points are read as
    // numbers at once: boards hold hundreds of thousands of points, more than the rest of the tree.
    bool parse(const QByteArray &text, QString *error, const QList<QByteArrayView> &rawHeads = {});
    SExprNode root() const
    {
        return m_nodes.empty() ? SExprNode() : SExprNode(this, 0, qint32(m_nodes.size()));
    }
    int lineAt(qsizetype offset) const;

private:
    // Nodes in document order, a list's children right after it. Boards hold a million of them, so
    // they are small: an atom's extent is its text's length, a list's the index where its subtree
    // ends (and its next sibling, if any, starts).
    struct Node
    {
        static constexpr quint32 extentMask = (1u << 29) - 1;
        // Nodes never hold a closing parenthesis: its code marks a list kept as text (extent in bytes).
        static constexpr SExprToken::Kind Raw = SExprToken::Close;
        quint32 begin;
        quint32 bits;  // extent, then the kind (Open for lists) in two bits, then whether escaped

        Node(qsizetype at, qsizetype extent, SExprToken::Kind kind, bool escaped)
            : begin(quint32(at)), bits(quint32(extent) | quint32(kind) << 29 | quint32(escaped) << 31)
        {
        }
        qint32 extent() const { return qint32(bits & extentMask); }
        void setExtent(qsizetype extent) { bits = (bits & ~extentMask) | quint32(extent); }
        SExprToken::Kind kind() const { return SExprToken::Kind((bits >> 29) & 3); }
        bool escaped() const { return bits >> 31; }
    };
    // The point lists among the raw lists, by node, in document order.
    struct PointList
    {
        qint32 node;
        qsizetype first;  // into m_coordinates
        qsizetype count;  // numbers, twice the points
    };
    QByteArray m_text;
    std::vector<Node> m_nodes;
    std::vector<PointList> m_pointLists;
    std::vector<double> m_coordinates;
    friend class SExprNode;
};

bool SExprNode::isList() const
{
    return m_doc && m_doc->m_nodes[size_t(m_index)].kind() == SExprToken::Open;
}

bool SExprNode::isAtom() const
{
    if (!m_doc)
        return false;
    const SExprToken::Kind kind = m_doc->m_nodes[size_t(m_index)].kind();
    return kind == SExprToken::Symbol || kind == SExprToken::String;
}

bool SExprNode::isString() const
{
    return m_doc && m_doc->m_nodes[size_t(m_index)].kind() == SExprToken::String;
}

bool SExprNode::isRaw() const
{
    return m_doc && m_doc->m_nodes[size_t(m_index)].kind() == SExprDocument::Node::Raw;
}

QByteArrayView SExprNode::atom() const
{
    if (!isAtom())
        return {};
    const SExprDocument::Node &node = m_doc->m_nodes[size_t(m_index)];
    return QByteArrayView(m_doc->m_text.constData() + node.begin, node.extent());
}

SExprNode SExprNode::firstChild() const
{
    if (!isList())
        return {};
    const qint32 after = m_doc->m_nodes[size_t(m_index)].extent();
    return m_index + 1 < after ? SExprNode(m_doc, m_index + 1, after) : SExprNode();
}

SExprNode SExprNode::next() const
{
    if (!m_doc)
        return {};
    const SExprDocument::Node &node = m_doc->m_nodes[size_t(m_index)];
    const qint32 after = node.kind() == SExprToken::Open ? node.extent() : m_index + 1; // raw lists: one node
    return after < m_limit ? SExprNode(m_doc, after, m_limit) : SExprNode();
}

double sexprNumber(QByteArrayView text, bool *ok)
{
    // Board files are full of plain decimals ("-123.4567"). With at most 15 digits, the digits and the
    // power of ten are exact doubles and their quotient is the correctly rounded value, the one that
    // from_chars gives.
    static constexpr double powersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8,
                                             1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char *p = text.data();
    const char *last = p + text.size();
    const bool negative = p != last && *p == '-';
    if (negative)
        ++p;
    const char *digitsStart = p;
    quint64 digits = 0;
    while (p != last && unsigned(*p - '0') < 10)
        digits = digits * 10 + unsigned(*p++ - '0');
    const char *point = p;
    if (p != last && *p == '.') {
        ++p;
        while (p != last && unsigned(*p - '0') < 10)
            digits = digits * 10 + unsigned(*p++ - '0');
    }
    const qsizetype decimals = point == p ? 0 : p - point - 1;
    const qsizetype count = (point - digitsStart) + decimals;
    if (p != last || count == 0 || count > 15)
        return sexprOtherNumber(text, ok);
    *ok = true;
    const double value = double(digits) / powersOfTen[decimals];
    return negative ? -value : value;
}

double SExprNode::toDouble(bool *ok) const
{
    return sexprNumber(atom(), ok);
}

SExprNode SExprNode::child(int index) const
{
    SExprNode node = firstChild();
    for (int i = 0; i < index && node; ++i)
        node = node.next();
    return node;
}

SExprNode SExprNode::find(QByteArrayView name) const
{
    for (SExprNode node = firstChild(); node; node = node.next()) {
        if ((node.isList() || node.isRaw()) && node.head() == name)
            return node;
    }
    return {};
}

} // namespace tarnhost

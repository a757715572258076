#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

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
    SExprToken next();
    qsizetype position() const { return m_pos; }

private:
    QByteArrayView m_text;
    qsizetype m_pos = 0;
};

class SExprDocument;

// A light handle on one node of a parsed document: a list, a symbol or a string.
class SExprNode
{
public:
    SExprNode() = default;

    bool isNull() const { return !m_doc; }
    explicit operator bool() const { return m_doc; }
    bool isList() const;
    bool isAtom() const;      // a symbol or a string
    bool isString() const;

    // An atom's text as it stands in the file (escapes not resolved), or a list's first atom.
    QByteArrayView atom() const;
    QByteArrayView head() const;
    // An atom's text with escapes resolved.
    QString text() const;
    double toDouble(bool *ok) const;

    SExprNode firstChild() const;
    SExprNode next() const;
    // The index-th child (0 is a list's head).
    SExprNode child(int index) const;
    // The first child list whose head is name, or a null node.
    SExprNode find(QByteArrayView name) const;
    // Whether the list holds a child atom equal to name ("hide", "locked").
    bool hasAtom(QByteArrayView name) const;

    int line() const;  // 1-based line of the node's start

private:
    SExprNode(const SExprDocument *doc, int index) : m_doc(doc), m_index(index) {}
    const SExprDocument *m_doc = nullptr;
    int m_index = -1;
    friend class SExprDocument;
};

// A whole S-expression text parsed into a tree: one top-level list, nothing after it.
class SExprDocument
{
public:
    // False with a reason ("line 12: ...") for unbalanced parentheses, an unterminated string, an
    // empty text or text after the top-level list.
    bool parse(const QByteArray &text, QString *error);
    SExprNode root() const { return m_nodes.empty() ? SExprNode() : SExprNode(this, 0); }
    int lineAt(qsizetype offset) const;

private:
    struct Node
    {
        qsizetype begin;
        qsizetype end;
        int firstChild;
        int next;
        SExprToken::Kind kind;  // Open for lists
        bool escaped;
    };
    QByteArray m_text;
    std::vector<Node> m_nodes;
    friend class SExprNode;
};

} // namespace tarnhost

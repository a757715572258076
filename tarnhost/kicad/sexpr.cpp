#include "sexpr.h"

#include <charconv>

namespace tarnhost {

namespace {

inline bool isBlank(char c)
{
    return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

} // namespace

SExprToken SExprLexer::next()
{
    const qsizetype size = m_text.size();
    const char *data = m_text.data();
    while (m_pos < size && isBlank(data[m_pos]))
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
    while (m_pos < size) {
        const char s = data[m_pos];
        if (isBlank(s) || s == '(' || s == ')' || s == '"')
            break;
        ++m_pos;
    }
    token.end = m_pos;
    return token;
}

bool SExprDocument::parse(const QByteArray &text, QString *error)
{
    m_text = text;
    m_nodes.clear();
    m_nodes.reserve(size_t(text.size() / 6));
    SExprLexer lexer(m_text);
    // Per open list: its node and its last child so far.
    std::vector<std::pair<int, int>> open;
    open.reserve(64);
    const auto fail = [&](qsizetype offset, const QString &reason) {
        if (error)
            *error = QStringLiteral("line %1: %2").arg(lineAt(offset)).arg(reason);
        m_nodes.clear();
        return false;
    };
    const auto append = [&](const Node &node) {
        const int index = int(m_nodes.size());
        m_nodes.push_back(node);
        if (!open.empty()) {
            auto &parent = open.back();
            if (parent.second < 0)
                m_nodes[size_t(parent.first)].firstChild = index;
            else
                m_nodes[size_t(parent.second)].next = index;
            parent.second = index;
        }
        return index;
    };

    bool done = false;
    while (true) {
        const SExprToken token = lexer.next();
        switch (token.kind) {
        case SExprToken::End:
            if (!open.empty()) {
                return fail(token.begin, QStringLiteral("the text ends inside %1 unclosed list%2 (truncated file?)")
                                             .arg(open.size())
                                             .arg(open.size() == 1 ? QString() : QStringLiteral("s")));
            }
            if (m_nodes.empty())
                return fail(token.begin, QStringLiteral("no expression in the text"));
            return true;
        case SExprToken::Error:
            return fail(token.begin, QStringLiteral("a string is not terminated (truncated file?)"));
        case SExprToken::Close:
            if (open.empty())
                return fail(token.begin, QStringLiteral("unexpected ')'"));
            m_nodes[size_t(open.back().first)].end = token.end;
            open.pop_back();
            if (open.empty())
                done = true;
            break;
        case SExprToken::Open:
            if (done)
                return fail(token.begin, QStringLiteral("text after the end of the top-level list"));
            open.emplace_back(append({token.begin, token.end, -1, -1, SExprToken::Open, false}), -1);
            break;
        case SExprToken::Symbol:
        case SExprToken::String:
            if (open.empty())
                return fail(token.begin, QStringLiteral("expected '(' at the start of the text"));
            append({token.begin, token.end, -1, -1, token.kind, token.escaped});
            break;
        }
    }
}

int SExprDocument::lineAt(qsizetype offset) const
{
    offset = std::min(offset, m_text.size());
    return int(std::count(m_text.constData(), m_text.constData() + offset, '\n')) + 1;
}

bool SExprNode::isList() const
{
    return m_doc && m_doc->m_nodes[size_t(m_index)].kind == SExprToken::Open;
}

bool SExprNode::isAtom() const
{
    return m_doc && m_doc->m_nodes[size_t(m_index)].kind != SExprToken::Open;
}

bool SExprNode::isString() const
{
    return m_doc && m_doc->m_nodes[size_t(m_index)].kind == SExprToken::String;
}

QByteArrayView SExprNode::atom() const
{
    if (!isAtom())
        return {};
    const auto &node = m_doc->m_nodes[size_t(m_index)];
    return QByteArrayView(m_doc->m_text.constData() + node.begin, node.end - node.begin);
}

QByteArrayView SExprNode::head() const
{
    return isList() ? firstChild().atom() : QByteArrayView();
}

QString SExprNode::text() const
{
    const QByteArrayView raw = atom();
    if (!m_doc || !m_doc->m_nodes[size_t(m_index)].escaped)
        return QString::fromUtf8(raw);
    QByteArray resolved;
    resolved.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        char c = raw.at(i);
        if (c == '\\' && i + 1 < raw.size()) {
            c = raw.at(++i);
            if (c == 'n')
                c = '\n';
            else if (c == 't')
                c = '\t';
        }
        resolved += c;
    }
    return QString::fromUtf8(resolved);
}

double SExprNode::toDouble(bool *ok) const
{
    const QByteArrayView raw = atom();
    double value = 0;
    const char *first = raw.data();
    const char *last = first + raw.size();
    if (first != last && *first == '+')
        ++first;
    const auto result = std::from_chars(first, last, value);
    *ok = !raw.isEmpty() && result.ec == std::errc() && result.ptr == last;
    return *ok ? value : 0;
}

SExprNode SExprNode::firstChild() const
{
    if (!isList())
        return {};
    const int child = m_doc->m_nodes[size_t(m_index)].firstChild;
    return child < 0 ? SExprNode() : SExprNode(m_doc, child);
}

SExprNode SExprNode::next() const
{
    if (!m_doc)
        return {};
    const int sibling = m_doc->m_nodes[size_t(m_index)].next;
    return sibling < 0 ? SExprNode() : SExprNode(m_doc, sibling);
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
        if (node.isList() && node.head() == name)
            return node;
    }
    return {};
}

bool SExprNode::hasAtom(QByteArrayView name) const
{
    for (SExprNode node = firstChild(); node; node = node.next()) {
        if (node.isAtom() && !node.isString() && node.atom() == name)
            return true;
    }
    return false;
}

int SExprNode::line() const
{
    return m_doc ? m_doc->lineAt(m_doc->m_nodes[size_t(m_index)].begin) : 0;
}

} // namespace tarnhost

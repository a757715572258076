/*
 * Parses an S-expression text in one pass of the lexer into a flat vector of nodes. A stack holds
 * the indices of open lists, and each list's extent is filled in when it closes. A nested list
 * whose head is in rawHeads is not split into nodes. Its (xy x y) items are read straight into a
 * shared coordinate vector and recorded in a point-list table in node order; otherwise it is
 * skipped by counting parentheses. Either way it becomes one Raw node spanning its text. The
 * SExprNode accessors below read this table and the raw text back.
 */
#include "sexpr.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace tarnhost {

bool SExprDocument::parse(const QByteArray &text, QString *error, const QList<QByteArrayView> &rawHeads)
{
    m_text = text;
    m_nodes.clear();
    m_pointLists.clear();
    m_coordinates.clear();
    // Node packs extents into 29 bits, so a longer text could not be described.
    if (text.size() > qsizetype(Node::extentMask)) {
        if (error)
            *error = QStringLiteral("line 1: the text is too large");
        return false;
    }
    // About one node per seven characters in board files, and points of areas make up to half of them;
    // reserved memory that is never touched costs nothing.
    m_nodes.reserve(size_t(text.size() / 7) + 16);
    m_coordinates.reserve(size_t(text.size() / 16));
    SExprLexer lexer(m_text);
    std::vector<qint32> open; // the lists not yet closed
    open.reserve(64);
    // Clearing the nodes makes root() return a null node after any failure.
    const auto fail = [&](qsizetype offset, const QString &reason) {
        if (error)
            *error = QStringLiteral("line %1: %2").arg(lineAt(offset)).arg(reason);
        m_nodes.clear();
        return false;
    };

    bool done = false;
    bool justOpened = false;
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
        case SExprToken::Close: {
            if (open.empty())
                return fail(token.begin, QStringLiteral("unexpected ')'"));
            // The extent becomes the index one past the list's last descendant: for "(a (b c) d)"
            // the inner list at index 2 closes with extent 5, and next() jumps there to reach d.
            m_nodes[size_t(open.back())].setExtent(qsizetype(m_nodes.size()));
            open.pop_back();
            // Once the top-level list closes, a further '(' fails below, and a further atom fails
            // because no list is open.
            if (open.empty())
                done = true;
            break;
        }
        case SExprToken::Open:
            if (done)
                return fail(token.begin, QStringLiteral("text after the end of the top-level list"));
            open.push_back(qint32(m_nodes.size()));
            m_nodes.emplace_back(token.begin, 0, SExprToken::Open, false);
            justOpened = true;
            // Skips the reset at the end of the loop so the next token is known to be the list's
            // head.
            continue;
        case SExprToken::Symbol:
        case SExprToken::String: {
            if (open.empty())
                return fail(token.begin, QStringLiteral("expected '(' at the start of the text"));
            // Only the head symbol of a nested list qualifies; the top-level list is never kept as
            // text.
            if (justOpened && open.size() > 1 && token.kind == SExprToken::Symbol && !rawHeads.isEmpty()
                && rawHeads.contains(QByteArrayView(m_text.constData() + token.begin, token.end - token.begin))) {
                // The list just opened is kept as text: its node becomes a raw one spanning it.
                const qsizetype start = m_nodes.back().begin;
                const qsizetype afterHead = lexer.position();
                // Marks where this list's numbers start, so a failed read can drop the partial
                // ones.
                const size_t first = m_coordinates.size();
                if (lexer.readPoints(&m_coordinates)) {
                    m_pointLists.push_back({qint32(m_nodes.size() - 1), qsizetype(first),
                                            qsizetype(m_coordinates.size() - first)});
                } else {
                    // readPoints stopped somewhere inside the list, so the partial numbers are
                    // dropped and the lexer restarts just after the head to find the list's end by
                    // counting parentheses.
                    m_coordinates.resize(first);
                    lexer = SExprLexer(m_text);
                    lexer.skipTo(afterHead);
                    if (!lexer.skipList())
                        return fail(start, QStringLiteral("the text ends inside a list (truncated file?)"));
                }
                // The list node becomes a Raw node starting at its '(' and spanning bytes up to
                // and including its ')'. No child nodes were added, because the head was never
                // emplaced.
                m_nodes.back() = Node(start, lexer.position() - start, Node::Raw, false);
                open.pop_back();
                break;
            }
            m_nodes.emplace_back(token.begin, token.end - token.begin, token.kind, token.escaped);
            break;
        }
        }
        justOpened = false;
    }
}

// Accepts only "(xy X Y)" items separated by blanks: "(xy 1 2) (xy 3.5 -4))" appends 1, 2, 3.5 and
// -4 and stops after the last ')'.
bool SExprLexer::readPoints(std::vector<double> *coordinates)
{
    const char *const data = m_text.data();
    const char *p = data + m_pos;
    const char *const end = data + m_text.size();
    const auto skipBlanks = [&] {
        while (p < end && classOf(*p) == Blank)
            ++p;
    };
    while (true) {
        skipBlanks();
        if (p == end)
            return false;
        if (*p == ')') {
            // The position moves only on success; on failure the caller repositions the lexer
            // itself.
            m_pos = p + 1 - data;
            return true;
        }
        if (*p != '(')
            return false;
        ++p;
        skipBlanks();
        // A blank must follow "xy", so "(xyz 1 2)" or "(xy)" fails.
        if (end - p < 3 || p[0] != 'x' || p[1] != 'y' || classOf(p[2]) != Blank)
            return false;
        p += 2;
        for (int i = 0; i < 2; ++i) {
            skipBlanks();
            const char *start = p;
            // A number runs up to a blank or delimiter; an empty run makes sexprNumber report not
            // ok.
            while (p < end && classOf(*p) == Plain)
                ++p;
            bool ok = false;
            // The value is appended before ok is checked; the caller trims it on failure.
            coordinates->push_back(sexprNumber(QByteArrayView(start, p - start), &ok));
            if (!ok)
                return false;
        }
        skipBlanks();
        if (p == end || *p != ')')
            return false;
        ++p;
    }
}

bool SExprLexer::skipList()
{
    // Parentheses counted byte by byte, strings skipped with their escapes.
    const qsizetype size = m_text.size();
    const char *data = m_text.data();
    // Depth starts at 1 for the list whose head was already read.
    int depth = 1;
    while (m_pos < size) {
        const char c = data[m_pos++];
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (--depth == 0)
                return true;
        } else if (c == '"') {
            while (m_pos < size && data[m_pos] != '"')
                m_pos += data[m_pos] == '\\' ? 2 : 1;
            // Steps past the closing quote; if the string ran to the end, m_pos passes size and is
            // clamped below.
            ++m_pos;
        }
    }
    m_pos = size;
    return false;
}

int SExprDocument::lineAt(qsizetype offset) const
{
    offset = std::min(offset, m_text.size());
    // Counts the newlines before the offset, in time linear in the offset.
    return int(std::count(m_text.constData(), m_text.constData() + offset, '\n')) + 1;
}

QString SExprNode::text() const
{
    const QByteArrayView raw = atom();
    if (!m_doc || !m_doc->m_nodes[size_t(m_index)].escaped())
        return QString::fromUtf8(raw);
    QByteArray resolved;
    resolved.reserve(raw.size());
    // Only \n and \t become control characters; any other escaped byte stands for itself, so \"
    // gives a quote. A lone trailing backslash is kept.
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

double sexprOtherNumber(QByteArrayView text, bool *ok)
{
    const char *first = text.data();
    const char *last = first + text.size();
    // from_chars rejects a leading '+', so it is stepped over.
    if (first != last && *first == '+')
        ++first;
    double value = 0;
    const auto result = std::from_chars(first, last, value);
    *ok = !text.isEmpty() && result.ec == std::errc() && result.ptr == last;
    return *ok ? value : 0;
}

QByteArrayView SExprNode::head() const
{
    // A raw list has no child nodes, so its head is relexed from its own text: the first token is
    // '(' and the second is the head.
    if (isRaw()) {
        SExprLexer lexer(rawText());
        lexer.next(); // (
        const SExprToken token = lexer.next();
        return token.kind == SExprToken::Symbol ? rawText().sliced(token.begin, token.end - token.begin)
                                                : QByteArrayView();
    }
    return isList() ? firstChild().atom() : QByteArrayView();
}

bool SExprNode::points(const double **coordinates, qsizetype *count) const
{
    if (!isRaw())
        return false;
    const auto &lists = m_doc->m_pointLists;
    // Binary search works because point lists are appended in document order, so their node
    // indices ascend. A raw list whose points failed to read has no entry.
    const auto found = std::lower_bound(lists.cbegin(), lists.cend(), m_index,
                                        [](const SExprDocument::PointList &list, qint32 node) { return list.node < node; });
    if (found == lists.cend() || found->node != m_index)
        return false;
    *coordinates = m_doc->m_coordinates.data() + found->first;
    *count = found->count;
    return true;
}

QByteArrayView SExprNode::rawText() const
{
    if (!isRaw())
        return {};
    const auto &node = m_doc->m_nodes[size_t(m_index)];
    return QByteArrayView(m_doc->m_text.constData() + node.begin, node.extent());
}

bool SExprNode::hasAtom(QByteArrayView name) const
{
    for (SExprNode node = firstChild(); node; node = node.next()) {
        // String atoms are excluded, so a quoted "hide" does not count.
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

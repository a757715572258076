/*
 * Translates a wildcard pattern into a regular expression one character at a time: * becomes .*, ?
 * becomes ., a bracket set is copied with its inner backslashes and brackets escaped, and every
 * other character is escaped. For example, "a*[!b]" gives "a.*[^b]".
 */
#include "wildcard.h"

namespace brisel {

QRegularExpression wildcardExpression(const QString &pattern, Qt::CaseSensitivity cs)
{
    QString rx;
    rx.reserve(pattern.size() * 2);
    const qsizetype n = pattern.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = pattern.at(i);
        if (c == u'*') {
            rx += QLatin1String(".*");
        } else if (c == u'?') {
            rx += u'.';
        } else if (c == u'[') {
            // A set: "[]...]" and "[^...]" / "[!...]" as the old syntax had them; a "]" right after the
            // opening (or after the negation) belongs to the set.
            qsizetype j = i + 1;
            QString set = QStringLiteral("[");
            if (j < n && (pattern.at(j) == u'^' || pattern.at(j) == u'!')) {
                set += u'^';
                ++j;
            }
            // A "]" that opens the set is searched past: "[]a]" finds its close at index 3 and
            // becomes "[\]a]".
            qsizetype close = pattern.indexOf(u']', j < n && pattern.at(j) == u']' ? j + 1 : j);
            // With no close the "[" is taken literally and i is not advanced, so "[ab" gives
            // "\[ab".
            if (close < 0) {
                rx += QLatin1String("\\[");
                continue;
            }
            for (; j < close; ++j) {
                const QChar s = pattern.at(j);
                if (s == u'\\' || s == u'[' || s == u']')
                    set += u'\\';
                set += s;
            }
            set += u']';
            rx += set;
            i = close;
        } else {
            rx += QRegularExpression::escape(QString(c));
        }
    }
    // No anchors are added, so matching finds the pattern anywhere in the text, and dots also
    // match line breaks.
    QRegularExpression::PatternOptions options = QRegularExpression::DotMatchesEverythingOption;
    if (cs == Qt::CaseInsensitive)
        options |= QRegularExpression::CaseInsensitiveOption;
    return QRegularExpression(rx, options);
}

} // namespace brisel

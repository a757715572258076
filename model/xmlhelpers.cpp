/*
 * Converts between model values and XML text: writing and reading numbers, reading elements and
 * attributes, checking that a text fits in XML 1.0, and testing a list document's version. The
 * number readers first try std::from_chars on a short ASCII copy. Anything that path rejects falls
 * back to Qt's QString conversions.
 */
#include "xmlhelpers.h"

#include <QDomDocument>
#include <QLocale>

#include <cmath>

#include <charconv>

namespace brisel {
namespace xml {

QString doubleText(double value)
{
    // For example 0.1 is written as "0.1", not as a longer expansion.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QDomElement textElement(QDomDocument &doc, const QString &tag, const QString &text)
{
    QDomElement element = doc.createElement(tag);
    // Empty text gives an element with no text node; childText then reads it back as an empty
    // string.
    if (!text.isEmpty())
        element.appendChild(doc.createTextNode(text));
    return element;
}

QString childText(const QDomElement &parent, const QString &tag, bool *exists)
{
    const QDomElement child = parent.firstChildElement(tag);
    if (exists)
        *exists = !child.isNull();
    return child.isNull() ? QString() : child.text();
}

bool isXmlText(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        // A high surrogate must be followed by a low one, and the pair is skipped as one
        // character: U+1F600, stored as D83D DE00, passes, while a lone DE00 fails at the next
        // test.
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 >= text.size() || !QChar::isLowSurrogate(text.at(i + 1).unicode()))
                return false;
            ++i;
            continue;
        }
        if (QChar::isLowSurrogate(c))
            return false;
        if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
            return false;
        if (c == 0xFFFE || c == 0xFFFF)
            return false;
    }
    return true;
}

namespace {
// Latin-1 copy of a short text, or false when the text is long or not Latin-1.
bool toAscii(QStringView text, char *buffer, qsizetype size)
{
    // A text that is empty or fills the buffer is refused and takes the caller's Qt path; 63
    // characters still fit in 64 bytes.
    if (text.isEmpty() || text.size() >= size)
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c > 0x7f)
            return false;
        buffer[i] = char(c);
    }
    return true;
}
} // namespace

double toDouble(QStringView text, bool *ok)
{
    char buffer[64];
    // A leading plus, or trailing text as in "1.5x" that stops ptr short of end, sends the text to
    // Qt's conversion.
    if (toAscii(text, buffer, sizeof buffer) && buffer[0] != '+') {
        double value = 0;
        const char *end = buffer + text.size();
        const auto result = std::from_chars(buffer, end, value, std::chars_format::general);
        if (result.ec == std::errc() && result.ptr == end && std::isfinite(value)) {
            if (ok)
                *ok = true;
            return value;
        }
    }
    // Not-a-number and infinities count as unreadable: a NaN never equals itself, so a state holding one
    // would count as changed forever.
    bool converted = false;
    // Whatever Qt returns, a non-finite result is reported as 0 with *ok false.
    const double value = text.toDouble(&converted);
    if (ok)
        *ok = converted && std::isfinite(value);
    return converted && std::isfinite(value) ? value : 0.0;
}

int toInt(QStringView text, bool *ok)
{
    char buffer[32];
    if (toAscii(text, buffer, sizeof buffer) && buffer[0] != '+') {
        int value = 0;
        const char *end = buffer + text.size();
        // Overflow makes from_chars report an error, so out-of-range text also reaches Qt's toInt.
        const auto result = std::from_chars(buffer, end, value, 10);
        if (result.ec == std::errc() && result.ptr == end) {
            if (ok)
                *ok = true;
            return value;
        }
    }
    return text.toInt(ok);
}

QString attribute(const QDomElement &element, const QString &name, bool *exists)
{
    QDomElement handle = element;   // attributeNode() is not const, the handle shares the node
    const QDomAttr node = handle.attributeNode(name);
    *exists = !node.isNull();
    return node.isNull() ? QString() : node.value();
}

bool acceptedVersion(const QDomElement &root)
{
    return !root.hasAttribute(QStringLiteral("version")) || root.attribute(QStringLiteral("version")) == QLatin1String("1.0");
}

} // namespace xml
} // namespace brisel

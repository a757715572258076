/*
 * Serializes a DOM tree by hand so that a document gives the same bytes in every run, and refuses
 * to save text that XML 1.0 cannot carry. toString walks the document's children with writeNode.
 * writeNode sorts each element's attributes by attributeRank, escapes values and text through
 * appendEscaped, and records the first invalid string in a shared offending slot. writeFile
 * serializes first and writes only when that slot stays null.
 */
#include "stablexmlwriter.h"

#include <QDomDocument>
#include <QSaveFile>
#include <QVarLengthArray>

#include <algorithm>

namespace brisel {

namespace {

// Known names rank by their position in order, version 0 to adaptive 4; any other name ranks 5,
// and the comparator in writeNode then orders those by name. Example: b, name, a, version come out
// as version, name, a, b.
int attributeRank(const QString &name)
{
    static const QString order[] = {QStringLiteral("version"), QStringLiteral("name"), QStringLiteral("enabled"),
                                    QStringLiteral("mode"), QStringLiteral("adaptive")};
    for (int i = 0; i < int(std::size(order)); ++i) {
        if (name == order[i])
            return i;
    }
    return int(std::size(order));
}

// Appends text escaped for XML. Returns false when text holds a character that XML 1.0 cannot hold (a
// control character, U+FFFE, U+FFFF or a lone surrogate), which the writer refuses: checked here, in the
// one pass over every character, rather than in a walk of its own.
bool appendEscaped(QString &out, const QString &text, bool attribute)
{
    bool valid = true;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        switch (c.unicode()) {
        case u'<': out += QLatin1String("&lt;"); break;
        case u'>': out += QLatin1String("&gt;"); break;
        case u'&': out += QLatin1String("&amp;"); break;
        // A double quote needs escaping only inside the attribute's own quotes; in text it stays
        // literal.
        case u'"':
            if (attribute)
                out += QLatin1String("&quot;");
            else
                out += c;
            break;
        // Written as references so that a reader's whitespace normalisation gives them back unchanged.
        case u'\r': out += QLatin1String("&#xd;"); break;
        // A reader turns a literal newline or tab in an attribute value into a space, so only
        // there are they written as references; in text they survive as they are.
        case u'\n':
            if (attribute)
                out += QLatin1String("&#xa;");
            else
                out += c;
            break;
        case u'\t':
            if (attribute)
                out += QLatin1String("&#x9;");
            else
                out += c;
            break;
        default:
            // A high surrogate followed by a low one is a valid pair: both are copied and the
            // index skips the second.
            if (c.isHighSurrogate() && i + 1 < size && text.at(i + 1).isLowSurrogate()) {
                out += c;
                out += text.at(++i);
                break;
            }
            // Tab, newline and carriage return were handled above, so any code below 0x20 here is
            // invalid, as are U+FFFE, U+FFFF and an unpaired surrogate. The character is still
            // appended so the scan goes on, and the caller decides what to do.
            if (c.unicode() < 0x20 || c.unicode() >= 0xfffe || c.isSurrogate())
                valid = false;
            out += c;
            break;
        }
    }
    return valid;
}

// Also true for an element with no children, but writeNode tests hasChildNodes first.
bool onlyText(const QDomNode &element)
{
    for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isText())
            return false;
    }
    return true;
}

// Writes node into out; the first text that XML cannot hold is kept in *offending.
void writeNode(QString &out, const QDomNode &node, int depth, int indent, QString *offending)
{
    const auto escape = [&out, offending](const QString &text, bool attribute) {
        // offending starts null, so only the first invalid text is kept; later ones are escaped
        // but not recorded.
        if (!appendEscaped(out, text, attribute) && offending->isNull())
            *offending = text;
    };
    const QString pad(depth * indent, u' ');
    if (node.isElement()) {
        const QDomElement element = node.toElement();
        out += pad;
        out += u'<';
        out += element.tagName();

        const QDomNamedNodeMap attributes = element.attributes();
        QVarLengthArray<QDomAttr, 4> sorted;
        for (int i = 0; i < attributes.count(); ++i)
            sorted.append(attributes.item(i).toAttr());
        // Sorting makes the output independent of the order attributes() reports them in; equal
        // ranks are ordered by name.
        std::sort(sorted.begin(), sorted.end(), [](const QDomAttr &a, const QDomAttr &b) {
            const int ra = attributeRank(a.name());
            const int rb = attributeRank(b.name());
            return ra != rb ? ra < rb : a.name() < b.name();
        });
        for (const QDomAttr &attribute : sorted) {
            out += u' ';
            out += attribute.name();
            out += QLatin1String("=\"");
            escape(attribute.value(), true);
            out += u'"';
        }

        if (!element.hasChildNodes()) {
            out += QLatin1String("/>\n");
        } else if (onlyText(element)) {
            out += u'>';
            for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling())
                escape(child.nodeValue(), false);
            out += QLatin1String("</");
            out += element.tagName();
            out += QLatin1String(">\n");
        } else {
            out += QLatin1String(">\n");
            for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling())
                writeNode(out, child, depth + 1, indent, offending);
            out += pad;
            out += QLatin1String("</");
            out += element.tagName();
            out += QLatin1String(">\n");
        }
    } else if (node.isText()) {
        out += pad;
        escape(node.nodeValue(), false);
        out += u'\n';
    } else if (node.isComment()) {
        out += pad;
        out += QLatin1String("<!--");
        out += node.nodeValue();
        out += QLatin1String("-->\n");
    } else if (node.isProcessingInstruction()) {
        const QDomProcessingInstruction pi = node.toProcessingInstruction();
        out += pad;
        out += QLatin1String("<?");
        out += pi.target();
        out += u' ';
        out += pi.data();
        out += QLatin1String("?>\n");
    }
}

} // namespace

QString StableXmlWriter::toString(const QDomDocument &doc, int indent, QString *nonXmlText)
{
    QString offending;
    QString out;
    // Only the doctype's name is written; the loop below skips the document-type child so it does
    // not appear twice.
    const QString doctype = doc.doctype().name();
    if (!doctype.isEmpty()) {
        out += QLatin1String("<!DOCTYPE ");
        out += doctype;
        out += QLatin1String(">\n");
    }
    for (QDomNode child = doc.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isDocumentType())
            writeNode(out, child, 0, indent, &offending);
    }
    if (nonXmlText)
        *nonXmlText = offending;
    return out;
}

bool StableXmlWriter::writeFile(const QDomDocument &doc, const QString &fileName, int indent)
{
    QString offending;
    const QByteArray bytes = toString(doc, indent, &offending).toUtf8();
    // Nothing is opened when the text is not valid XML, so an existing file stays as it was.
    if (!offending.isNull())
        return false;
    QSaveFile file(fileName);
    // Short-circuits: a failed open or a short write skips commit, and QSaveFile then discards its
    // temporary file, leaving the target unchanged.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace brisel

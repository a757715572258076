#pragma once

#include <QString>

QT_BEGIN_NAMESPACE
class QDomDocument;
QT_END_NAMESPACE

namespace brisel {

// Writes DOM documents as text whose attribute order does not depend on the process's hash seed:
// QDom's own serializer would order them differently from one run to the next, so equal states would
// not give equal files. Attributes come in the model's order (version, name, enabled, mode, adaptive),
// any others after them by name.
class StableXmlWriter
{
public:
    // With nonXmlText, the first attribute value or text that XML 1.0 cannot hold goes there (a null
    // string when there is none): a reader would refuse the whole file.
    static QString toString(const QDomDocument &doc, int indent = 1, QString *nonXmlText = nullptr);
    // Writes beside fileName and renames into place, so that a failed write keeps the old file; false,
    // with nothing written, when the document holds a text that XML cannot hold.
    static bool writeFile(const QDomDocument &doc, const QString &fileName, int indent = 1);
};

} // namespace brisel

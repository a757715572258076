#pragma once

#include <QDomElement>
#include <QString>

QT_BEGIN_NAMESPACE
class QDomDocument;
QT_END_NAMESPACE

// Small helpers shared by the model's element readers and writers.
namespace brisel {
namespace xml {

// Readers only ever clear the caller's flag.
inline void fail(bool *ok)
{
    if (ok)
        *ok = false;
}

// Shortest text that reads back to the same double.
QString doubleText(double value);
// <tag>text</tag>
QDomElement textElement(QDomDocument &doc, const QString &tag, const QString &text);
// Text of the first child element named tag, and whether it exists.
QString childText(const QDomElement &parent, const QString &tag, bool *exists = nullptr);
// A standalone list document's root: its optional version must be "1.0".
bool acceptedVersion(const QDomElement &root);

} // namespace xml
} // namespace brisel

#pragma once

#include <QDomElement>
#include <QString>
#include <QStringView>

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
// QString::toDouble and toInt, with a fast path for the plain numbers that files are full of; anything
// else gets Qt's own conversion, so that the results are the same.
double toDouble(QStringView text, bool *ok = nullptr);
int toInt(QStringView text, bool *ok = nullptr);
// The first of an element's attributes named name, and whether it exists, in one look-up.
QString attribute(const QDomElement &element, const QString &name, bool *exists);

// A standalone list document's root: its optional version must be "1.0".
bool acceptedVersion(const QDomElement &root);

} // namespace xml
} // namespace brisel

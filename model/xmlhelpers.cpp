#include "xmlhelpers.h"

#include <QDomDocument>
#include <QLocale>

namespace brisel {
namespace xml {

QString doubleText(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QDomElement textElement(QDomDocument &doc, const QString &tag, const QString &text)
{
    QDomElement element = doc.createElement(tag);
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

bool acceptedVersion(const QDomElement &root)
{
    return !root.hasAttribute(QStringLiteral("version")) || root.attribute(QStringLiteral("version")) == QLatin1String("1.0");
}

} // namespace xml
} // namespace brisel

#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <QStringView>
#include <QVector>

#include <memory>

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
// else gets Qt's own conversion, so that the results are the same, except that toDouble reads a text
// that is not a finite number (nan, inf, 1e999) as unreadable: 0 with *ok false.
double toDouble(QStringView text, bool *ok = nullptr);
int toInt(QStringView text, bool *ok = nullptr);
// The first of an element's attributes named name, and whether it exists, in one look-up.
QString attribute(const QDomElement &element, const QString &name, bool *exists);

// True when XML 1.0 can hold every character of text: no control characters but tab, line feed and
// carriage return, no U+FFFE or U+FFFF, no lone surrogates. Names and values the user types are
// checked with it, so that a state file never holds what its reader would refuse.
bool isXmlText(QStringView text);

// A standalone list document's root: its optional version must be "1.0".
bool acceptedVersion(const QDomElement &root);

// Reads a list element: its tag must be listTag, and each child named itemTag is built in order with
// make(child, &itemOk). The first item that fails stops reading and fails the list.
template<typename Item, typename Make>
QVector<std::shared_ptr<Item>> readList(const QDomElement &element, const QString &listTag, const QString &itemTag,
                                        bool *ok, Make make)
{
    QVector<std::shared_ptr<Item>> items;
    if (element.tagName() != listTag) {
        fail(ok);
        return items;
    }
    for (QDomElement child = element.firstChildElement(itemTag); !child.isNull();
         child = child.nextSiblingElement(itemTag)) {
        bool itemOk = true;
        std::shared_ptr<Item> item = make(child, &itemOk);
        if (!itemOk) {
            fail(ok);
            return items;
        }
        items.append(std::move(item));
    }
    return items;
}

// A list element holding each item's own element, in order (written even when empty).
template<typename Item>
QDomElement listToXml(QDomDocument &doc, const QString &listTag, const QVector<std::shared_ptr<Item>> &items)
{
    QDomElement element = doc.createElement(listTag);
    for (const std::shared_ptr<Item> &item : items)
        element.appendChild(item->toXml(doc));
    return element;
}

// Reads a standalone list document with read(root, ok), once its root's version is accepted.
template<typename Read>
auto readListDocument(const QDomDocument &doc, bool *ok, Read read) -> decltype(read(QDomElement(), ok))
{
    const QDomElement root = doc.documentElement();
    if (!acceptedVersion(root)) {
        fail(ok);
        return {};
    }
    return read(root, ok);
}

} // namespace xml
} // namespace brisel

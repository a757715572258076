/*
 * Declares a design cell: a name, its library and its views, read from and written to XML, copied
 * through its copy constructor but not assignable, and compared by value.
 */
#pragma once

#include "model/designtypes.h"

#include <QString>

QT_BEGIN_NAMESPACE
class QDomDocument;
class QDomElement;
QT_END_NAMESPACE

namespace brisel {

class Cell
{
public:
    Cell() = default;
    Cell(const QDomElement &element, bool *ok);
    Cell(const Cell &other);
    Cell &operator=(const Cell &other) = delete;

    QDomElement toXml(QDomDocument &doc) const;

    SharedViewP findView(const QString &viewName) const;

    bool operator==(const Cell &other) const;
    bool operator!=(const Cell &other) const { return !(*this == other); }

    QString name;
    QString library;
    ViewC views;
};

} // namespace brisel

#pragma once

#include "model/designtypes.h"

#include <QString>

QT_BEGIN_NAMESPACE
class QDomDocument;
class QDomElement;
QT_END_NAMESPACE

namespace brisel {

class View
{
public:
    View() = default;
    View(const QDomElement &element, bool *ok);
    // Deep copy: new nets, copied terms and components attached to the new nets by name.
    View(const View &other);
    View &operator=(const View &other) = delete;

    QDomElement toXml(QDomDocument &doc) const;

    bool operator==(const View &other) const;
    bool operator!=(const View &other) const { return !(*this == other); }

    QString name;
    int type = 0;
    NetC nets;
    TermC terms;
    ComponentC components;
};

} // namespace brisel

#pragma once

#include "model/designtypes.h"

#include <QString>
#include <QVariant>

QT_BEGIN_NAMESPACE
class QDomDocument;
class QDomElement;
QT_END_NAMESPACE

namespace brisel {

// One parameter of a circuit component, such as R = 50 Ohm.
class ComponentParam
{
public:
    ComponentParam() = default;
    ComponentParam(const QString &name, const QVariant &value, const QString &unit);
    ComponentParam(const QDomElement &element, bool *ok);

    // "50 Ohm" becomes value 50 with unit Ohm; anything but two words is kept whole.
    static ComponentParam fromValue(const QString &name, const QVariant &value);

    QDomElement toXml(QDomDocument &doc) const;

    bool operator==(const ComponentParam &other) const;
    bool operator!=(const ComponentParam &other) const { return !(*this == other); }

    QString name;
    QVariant value;
    QString unit;
};

// Reads the ComponentParam children of a ComponentParams element; nameless ones are skipped.
ComponentParamC readComponentParams(const QDomElement &element, bool *ok);
QDomElement componentParamsToXml(QDomDocument &doc, const ComponentParamC &params);
// Reads the root's ComponentParams child.
ComponentParamC readComponentParamsDocument(const QDomDocument &doc, bool *ok);

} // namespace brisel

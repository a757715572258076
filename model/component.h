#pragma once

#include "model/designtypes.h"
#include "model/net.h"

#include <QString>
#include <QStringList>

QT_BEGIN_NAMESPACE
class QDomDocument;
class QDomElement;
QT_END_NAMESPACE

namespace brisel {

class Component
{
public:
    Component() = default;
    Component(const QString &name, const QString &cellName, int type, const TermC &terms,
              const ComponentParamC &params = {});
    Component(const QDomElement &element, const NetC &nets, bool *ok);
    Component(const QDomElement &element, const NetIndex &nets, bool *ok);
    // Copy of the component with copied terms and parameters; the terms are not attached to nets.
    Component(const Component &other);
    Component &operator=(const Component &other) = delete;

    QDomElement toXml(QDomDocument &doc) const;

    bool operator==(const Component &other) const;
    bool operator!=(const Component &other) const { return !(*this == other); }

    QString name;
    QString cellName;
    int type = 0;
    TermC terms;
    ComponentParamC params;
};

ComponentC readComponents(const QDomElement &element, const NetC &nets, bool *ok);
ComponentC readComponents(const QDomElement &element, const NetIndex &nets, bool *ok);
QDomElement componentsToXml(QDomDocument &doc, const ComponentC &components);
ComponentC readComponentsDocument(const QDomDocument &doc, const NetC &nets, bool *ok);

// The texts "component:term" of the component terms attached to net, leaving out the term except.
QStringList connectedTerms(const ComponentC &components, const SharedNetP &net, const SharedTermP &except = {});
// The other component terms on the net of term.
QStringList connectedTerms(const ComponentC &components, const SharedTermP &term);

} // namespace brisel

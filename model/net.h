#pragma once

#include "model/designtypes.h"

#include <QHash>
#include <QString>
#include <QStringList>

QT_BEGIN_NAMESPACE
class QDomDocument;
class QDomElement;
QT_END_NAMESPACE

namespace brisel {

class Net
{
public:
    Net() = default;
    Net(const QString &name, int type, bool enabled);
    Net(const QDomElement &element, bool *ok);

    QDomElement toXml(QDomDocument &doc) const;

    // Nets are the same when their name and type are.
    bool operator==(const Net &other) const { return name == other.name && type == other.type; }
    bool operator!=(const Net &other) const { return !(*this == other); }

    QString name;
    int type = 0;
    bool enabled = true;
    QStringList termNames;
};

// Nets by name; of two nets with one name the first is kept, as a scan from the front would find it.
using NetIndex = QHash<QString, SharedNetP>;
NetIndex indexNets(const NetC &nets);

NetC readNets(const QDomElement &element, bool *ok);
QDomElement netsToXml(QDomDocument &doc, const NetC &nets);
NetC readNetsDocument(const QDomDocument &doc, bool *ok);

SharedNetP findNet(const NetC &nets, const QString &name);
int enabledNetCount(const NetC &nets);
NetC netsByEnabled(const NetC &nets, bool flag);
QStringList netNamesByEnabled(const NetC &nets, bool flag);

} // namespace brisel

/*
 * Names a layer; two ids are equal when their names are, and the meta-type declaration lets it
 * travel in a QVariant.
 */
#pragma once

#include <QMetaType>
#include <QString>

namespace brisel {

class LayerId
{
public:
    LayerId() = default;
    explicit LayerId(const QString &layerName) : name(layerName) {}

    bool operator==(const LayerId &other) const { return name == other.name; }
    bool operator!=(const LayerId &other) const { return !(*this == other); }

    QString name;
};

} // namespace brisel

Q_DECLARE_METATYPE(brisel::LayerId)

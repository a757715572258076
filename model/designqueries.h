#pragma once

#include "model/designtypes.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace brisel {

// base followed by a three-digit counter one above the highest in use: net001, vrm002. Gaps are not reused.
QString uniqueName(const QStringList &existingNames, const QString &base);

// The enabled ports of view for the host: per port its pin names and an empty list.
QList<QPair<QStringList, QStringList>> portPinLists(const View &view);

QString netsLabel(const NetC &nets);
QString pinsLabel(const TermC &terms);
QString componentsLabel(const ComponentC &components);

} // namespace brisel

#pragma once

#include <QModelIndex>
#include <QStringList>

QT_BEGIN_NAMESPACE
class QAbstractItemModel;
QT_END_NAMESPACE

// The row reached by following the column-0 texts of path ("vrm001/1/board:VDD_1") from the top level;
// an invalid index when there is none.
QModelIndex rowAt(const QAbstractItemModel *model, const QString &path);
// The column-0 texts of the rows under path ("" for the top level), in the model's order.
QStringList childTexts(const QAbstractItemModel *model, const QString &path = QString());
// Every row depth first as "path" lines, for comparing whole trees.
QStringList allPaths(const QAbstractItemModel *model);

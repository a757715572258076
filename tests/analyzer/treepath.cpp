/*
 * Addresses rows of an item model by "/"-joined column-0 texts, so tests can name rows by path and
 * compare whole trees as lists of lines. rowAt follows a path one segment per level, childTexts
 * lists the rows under one path, and allPaths lists every row through the recursive collect.
 */
#include "treepath.h"

#include <QAbstractItemModel>

QModelIndex rowAt(const QAbstractItemModel *model, const QString &path)
{
    QModelIndex current;
    if (path.isEmpty())
        return current;
    // Each segment matches the first child whose text is exactly equal, so of two siblings with
    // the same text only the first is reachable.
    for (const QString &text : path.split(u'/')) {
        QModelIndex found;
        for (int row = 0; row < model->rowCount(current); ++row) {
            const QModelIndex index = model->index(row, 0, current);
            if (index.data().toString() == text) {
                found = index;
                break;
            }
        }
        if (!found.isValid())
            return QModelIndex();
        current = found;
    }
    return current;
}

QStringList childTexts(const QAbstractItemModel *model, const QString &path)
{
    QStringList texts;
    const QModelIndex parent = rowAt(model, path);
    // The empty path also yields an invalid index, so the path is checked to tell the top level
    // from a missing row. A missing row comes back as one "<no row ...>" line, which shows the
    // failing path in a comparison.
    if (!path.isEmpty() && !parent.isValid())
        return {QStringLiteral("<no row %1>").arg(path)};
    for (int row = 0; row < model->rowCount(parent); ++row)
        texts.append(model->index(row, 0, parent).data().toString());
    return texts;
}

static void collect(const QAbstractItemModel *model, const QModelIndex &parent, const QString &prefix,
                    QStringList *paths)
{
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        // A child "1" under "vrm001" gets "vrm001/1". Each row is appended before its children,
        // giving depth-first order.
        const QString path = prefix.isEmpty() ? index.data().toString() : prefix + u'/' + index.data().toString();
        paths->append(path);
        collect(model, index, path, paths);
    }
}

QStringList allPaths(const QAbstractItemModel *model)
{
    QStringList paths;
    collect(model, QModelIndex(), QString(), &paths);
    return paths;
}

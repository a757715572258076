#pragma once

#include <QStandardItemModel>

namespace brisel {

// The cells whose instances occur in the host design, one row each: the cell, checked when it is to be
// flattened, and its library. Built from the host's definitions "library:cell", with a trailing "*" for
// a definition that starts checked.
class ItemDefsModel : public QStandardItemModel
{
    Q_OBJECT

public:
    enum Column { CellColumn, LibraryColumn };

    explicit ItemDefsModel(const QStringList &itemDefs, QObject *parent = nullptr);

    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // "library:cell" (or the bare cell without a library) of each checked row, in row order.
    QStringList checkedItemDefs() const;
};

} // namespace brisel

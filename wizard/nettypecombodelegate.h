#pragma once

#include <QItemDelegate>

namespace brisel {

// Edits a net's type with a combo box of the three type names.
class NetTypeComboDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    explicit NetTypeComboDelegate(QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
};

} // namespace brisel

/*
 * Lets the type cell of a net be edited through a combo box that lists the NetTypes names. The
 * editor starts at the net's current type. On commit, the chosen name is written to the model
 * beneath all proxy layers.
 */
#include "nettypecombodelegate.h"

#include "netsitemmodel.h"

#include "model/enumerations.h"
#include "model/net.h"

#include <QAbstractProxyModel>
#include <QComboBox>

namespace brisel {

NetTypeComboDelegate::NetTypeComboDelegate(QObject *parent)
    : QItemDelegate(parent)
{
}

QWidget *NetTypeComboDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                            const QModelIndex &) const
{
    auto *combo = new QComboBox(parent);
    // The names are listed in NetTypes order, so a combo index equals a net's type value as
    // setEditorData uses it.
    combo->addItems(NetTypes);
    return combo;
}

void NetTypeComboDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *combo = qobject_cast<QComboBox *>(editor);
    const SharedNetP net = index.data(NetsItemModel::NetRole).value<SharedNetP>();
    if (combo && net)
        combo->setCurrentIndex(net->type);
}

void NetTypeComboDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (!combo)
        return;
    // The edit goes to the nets model itself, under whatever proxy the view shows it through.
    QAbstractItemModel *target = model;
    QModelIndex targetIndex = index;
    // Walks through any number of proxy layers, mapping the index at each one, until it reaches a
    // model that is not a proxy.
    while (const auto *proxy = qobject_cast<const QAbstractProxyModel *>(target)) {
        targetIndex = proxy->mapToSource(targetIndex);
        target = proxy->sourceModel();
    }
    target->setData(targetIndex, combo->currentText(), Qt::EditRole);
}

} // namespace brisel

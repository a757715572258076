/*
 * Holds a table of a layout view's nets and applies user edits both to the shared net objects and,
 * for names and types, to the host design addressed by "library:cell:view". setData picks the
 * check, rename or retype path by the item's type(); each path keeps the checked and per-type
 * counters in step with the nets, and itemChanged re-emits the status text. A rename announces
 * itself before asking the host and reports success or failure by signal.
 */
#include "netsitemmodel.h"

#include "itemtypes.h"
#include "netnameitem.h"
#include "nettypeitem.h"

#include "host/hostcommands.h"
#include "model/cell.h"
#include "model/component.h"
#include "model/design.h"
#include "model/enumerations.h"
#include "model/net.h"
#include "model/term.h"
#include "model/view.h"
#include "model/xmlhelpers.h"

#include <algorithm>

namespace brisel {

NetsItemModel::NetsItemModel(const SharedDesignP &design, const SharedViewP &view, QObject *parent)
    : QStandardItemModel(parent)
    , m_design(design)
    , m_view(view)
{
    setHorizontalHeaderLabels({tr("Type"), tr("Name")});
    // Without a design cell or a view the layout view name stays empty.
    if (m_design && m_design->cell && m_view) {
        m_layoutViewName = QStringLiteral("%1:%2:%3").arg(m_design->cell->library, m_design->cell->name,
                                                          m_view->name);
    }
    if (m_view) {
        for (const SharedNetP &net : std::as_const(m_view->nets)) {
            appendRow({new NetTypeItem(net), new NetNameItem(net)});
            // Counts start from each net's enabled flag, so the checked and per-type counters
            // cover enabled nets only.
            if (net->enabled) {
                ++m_checkedCount;
                ++typeCounter(net->type);
            }
        }
    }
    m_netCount = rowCount();
    // Both setCheckState and setText on an item raise itemChanged, so the status text follows
    // every accepted edit.
    connect(this, &QStandardItemModel::itemChanged, this, &NetsItemModel::emitInfo);
}

QVariant NetsItemModel::data(const QModelIndex &index, int role) const
{
    switch (role) {
    case Qt::CheckStateRole:
        // Check boxes show only in the type column.
        return index.column() == TypeColumn ? QStandardItemModel::data(index, role) : QVariant();
    case Qt::TextAlignmentRole:
        return index.column() == TypeColumn ? QVariant(Qt::AlignCenter)
                                            : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return QStandardItemModel::data(index, role);
    }
}

Qt::ItemFlags NetsItemModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return QStandardItemModel::flags(index);
    // Both columns are editable; only the type column is also checkable.
    Qt::ItemFlags result = Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
    if (index.column() == TypeColumn)
        result |= Qt::ItemIsUserCheckable;
    return result;
}

bool NetsItemModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    QStandardItem *item = itemFromIndex(index);
    if (role == Qt::CheckStateRole)
        return item && item->type() == NetTypeItemType && setCheckState(item, value);
    if (role == Qt::EditRole && item) {
        if (item->type() == NetNameItemType)
            return rename(item, value.toString());
        if (item->type() == NetTypeItemType)
            return retype(item, value.toString());
    }
    // Other roles and item types fall back to the standard storage.
    return QStandardItemModel::setData(index, value, role);
}

QString NetsItemModel::statusText() const
{
    // The five arguments fill %0 to %4 in order, e.g. "3 nets selected out of 10: 2 signal, 1
    // power, 0 ground nets."
    return tr("%0 nets selected out of %1: %2 signal, %3 power, %4 ground nets.")
        .arg(QString::number(m_checkedCount), QString::number(m_netCount), QString::number(m_signalCount),
             QString::number(m_powerCount), QString::number(m_groundCount));
}

SharedNetP NetsItemModel::net(const QModelIndex &index) const
{
    // Going through data lets NetItemBase answer NetRole from its member.
    return data(index, NetRole).value<SharedNetP>();
}

bool NetsItemModel::setCheckState(QStandardItem *item, const QVariant &value)
{
    // Any nonzero value, PartiallyChecked included, counts as checked; an unchanged state returns
    // false so nothing is counted twice.
    const Qt::CheckState state = value.toInt() != 0 ? Qt::Checked : Qt::Unchecked;
    if (state == item->checkState())
        return false;
    const SharedNetP net = static_cast<NetItemBase *>(item)->net();
    const int step = state == Qt::Checked ? 1 : -1;
    m_checkedCount += step;
    net->enabled = state == Qt::Checked;
    // The type counter moves with the checked count: checking a power net takes checked 3 to 4 and
    // power 1 to 2.
    typeCounter(net->type) += step;
    // Counters are updated first, because this raises itemChanged and the status text it triggers
    // must already see them.
    item->setCheckState(state);
    return true;
}

bool NetsItemModel::rename(QStandardItem *item, const QString &newName)
{
    const SharedNetP net = static_cast<NetItemBase *>(item)->net();
    // An unchanged name is no edit and needs no host call.
    if (newName == net->name)
        return false;
    if (!hasPins(net)) {
        emit netNameChangeFailed(tr("Cannot adjust the name of a net without pins.\n"
                                    "The old name will be preserved."));
        return false;
    }
    // The setup file could not hold such a name, so the host is not asked to give it.
    if (newName.isEmpty() || !xml::isXmlText(newName)) {
        emit netNameChangeFailed(tr("A net name can't be empty or hold control characters.\n"
                                    "The old name will be preserved."));
        return false;
    }
    // The nets page shows its wait box from here until the success or failure signal.
    emit aboutToChangeNetName();
    if (!Brisel_updateNetName(m_layoutViewName, net->name, newName)) {
        emit netNameChangeFailed(tr("Could not rename the net in the design.\nThe old name will be preserved."));
        return false;
    }
    // The net and cell change only after the host has accepted the name.
    net->name = newName;
    item->setText(newName);
    // Receivers re-read the design, which may replace this model: nothing of it is used after this.
    emit netNameChanged(net);
    return true;
}

bool NetsItemModel::retype(QStandardItem *item, const QString &newType)
{
    const SharedNetP net = static_cast<NetItemBase *>(item)->net();
    // Choosing the net's current type is no edit.
    if (newType == enumText(NetTypes, net->type))
        return false;
    // Only the three type names are net types; anything else would leave the net without a type.
    const int type = enumValue(NetTypes, newType);
    if (type < 0)
        return false;
    if (!hasPins(net)) {
        emit netTypeChangeFailed(tr("Cannot adjust the type of a net without pins.\n"
                                    "The old type will be preserved."));
        return false;
    }
    if (!Brisel_setNetType(m_layoutViewName, net->name, newType)) {
        emit netTypeChangeFailed(tr("Could not adjust the net type in the design.\n"
                                    "The old type will be preserved."));
        return false;
    }
    // Disabled nets are in no counter, so only enabled ones move: an enabled signal net made
    // ground takes signal 5 to 4 and ground 0 to 1.
    if (net->enabled) {
        --typeCounter(net->type);
        ++typeCounter(type);
    }
    net->type = type;
    // The type and counters are set before this raises itemChanged, so the status text is current.
    item->setText(newType);
    return true;
}

// Type 1 is power, 2 is ground, and every other value, 0 included, counts as signal; the reference
// lets callers step the counter in place.
int &NetsItemModel::typeCounter(int type)
{
    switch (type) {
    case 1:
        return m_powerCount;
    case 2:
        return m_groundCount;
    default:
        return m_signalCount;
    }
}

bool NetsItemModel::hasPins(const SharedNetP &net) const
{
    if (!m_view)
        return false;
    // A net has pins when any term on it, at the top level or on a component, has at least one
    // pin.
    const auto onNet = [&net](const SharedTermP &term) { return term->net == net && !term->pins.isEmpty(); };
    if (std::any_of(m_view->terms.cbegin(), m_view->terms.cend(), onNet))
        return true;
    for (const SharedComponentP &component : std::as_const(m_view->components)) {
        if (std::any_of(component->terms.cbegin(), component->terms.cend(), onNet))
            return true;
    }
    return false;
}

void NetsItemModel::emitInfo()
{
    emit info(statusText());
}

// These slots let other objects raise the model's signals through connections.
void NetsItemModel::emitNetCheckStateChanged(const SharedNetP &net)
{
    emit netCheckStateChanged(net);
}

void NetsItemModel::emitAboutToChangeNetName()
{
    emit aboutToChangeNetName();
}

void NetsItemModel::emitNetNameChanged(const SharedNetP &net)
{
    emit netNameChanged(net);
}

void NetsItemModel::emitNetTypeChanged(const SharedNetP &net)
{
    emit netTypeChanged(net);
}

void NetsItemModel::emitNetNameChangeFailed(const QString &message)
{
    emit netNameChangeFailed(message);
}

void NetsItemModel::emitNetTypeChangeFailed(const QString &message)
{
    emit netTypeChangeFailed(message);
}

} // namespace brisel

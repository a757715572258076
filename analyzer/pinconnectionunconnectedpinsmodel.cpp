/*
 * Builds a two-level table of the layout view's terms, with a term's pins below it when it has
 * more than one, and stores only their display texts. An index's internalId encodes its parent
 * row. mapGroupedTerms() then compares the shown instance's terms with the row names to find ports
 * whose names join several rows with "_", so that termToken() can name the port a row belongs to.
 * The grouping depends on both the rows and the instance, so setDesign() and setInstNameToShow()
 * each redo it. Drags carry the row tokens joined by commas as plain text.
 */
#include "pinconnectionunconnectedpinsmodel.h"

#include "model/cell.h"
#include "model/circuitconnection.h"
#include "model/component.h"
#include "model/design.h"
#include "model/enumerations.h"
#include "model/net.h"
#include "model/pin.h"
#include "model/term.h"
#include "model/view.h"

#include <QMimeData>
#include <QSet>

#include <algorithm>

namespace brisel {

namespace {

// internalId of an index: 0 for a term row, else 1 + the row of its term.
constexpr quintptr TopLevelId = 0;

QString netTypeText(const SharedNetP &net)
{
    // Empty text when no net was found.
    return net ? enumText(NetTypes, net->type) : QString();
}

// The names, of names, whose texts joined with "_" give name, in order; empty when there are none. Of
// several such splits the one with the shortest first names is taken.
QStringList splitJoinedName(const QString &name, const QSet<QString> &names)
{
    const int size = int(name.size());
    // A part runs from a start to the next "_" or the end; the next part starts after that "_". Position
    // size + 1 stands for the end of the name. from[p]: where the part that reaches p starts, -1: unreached.
    QVector<int> from(size + 2, -1);
    from[0] = 0;
    for (int start = 0; start <= size; ++start) {
        if (from[start] < 0)
            continue;
        // Every later "_" is tried as the end of a part, so a part may itself contain "_" (such as
        // "B_C").
        for (int cut = int(name.indexOf(u'_', start));; cut = int(name.indexOf(u'_', cut + 1))) {
            const int end = cut < 0 ? size : cut;
            const int next = cut < 0 ? size + 1 : cut + 1;
            if (from[next] < 0 && names.contains(name.mid(start, end - start)))
                from[next] = start;
            if (cut < 0)
                break;
        }
    }
    if (from[size + 1] < 0)
        return {};
    QStringList parts;
    for (int at = size + 1; at > 0;) {
        const int start = from[at];
        // at lies just past the "_" that ended the part, so the part stops one position earlier.
        const int end = at == size + 1 ? size : at - 1;
        parts.prepend(name.mid(start, end - start));
        at = start;
    }
    return parts;
}

} // namespace

PinConnectionUnconnectedPinsModel::PinConnectionUnconnectedPinsModel(QObject *parent)
    : QAbstractItemModel(parent)
{
    // The connection view takes drops only from a model of this name.
    setObjectName(QStringLiteral("PinConnectionUnconnectedPinsModel"));
}

PinConnectionUnconnectedPinsModel::~PinConnectionUnconnectedPinsModel() = default;

void PinConnectionUnconnectedPinsModel::setDesign(const SharedDesignP &design,
                                                  const SharedCircuitConnectionP &connection)
{
    // The reset brackets the rebuild so that views drop every index into the old rows.
    beginResetModel();
    m_design = design;
    m_connection = connection;
    m_rows.clear();
    // Only the view named "layout" is read. Without a design, a cell or that view, the model is
    // empty.
    const SharedViewP view = design && design->cell ? design->cell->findView(QStringLiteral("layout")) : SharedViewP();
    if (view) {
        const NetIndex nets = indexNets(view->nets);
        m_rows.reserve(view->terms.size());
        for (const SharedTermP &term : std::as_const(view->terms)) {
            // The term's own net is preferred; otherwise the net is looked up by name.
            const SharedNetP net = term->net ? term->net : nets.value(term->netName());
            Row row;
            row.texts[NameColumn] = term->name;
            row.texts[NumberColumn] = QString::number(term->number);
            row.texts[NetTypeColumn] = netTypeText(net);
            row.texts[NetNameColumn] = term->netName();
            if (term->pins.size() > 1) {
                for (const SharedPinP &pin : std::as_const(term->pins)) {
                    Row child;
                    child.texts[NameColumn] = pin->name;
                    child.texts[NumberColumn] = QString::number(pin->termNumber);
                    // A pin whose net name is not in the index shows the term net's type.
                    child.texts[NetTypeColumn] = netTypeText(nets.value(pin->netName, net));
                    child.texts[NetNameColumn] = pin->netName;
                    row.children.append(child);
                }
            }
            m_rows.append(row);
        }
    }
    // The rows changed, so the grouping is redone for the instance already shown.
    mapGroupedTerms();
    endResetModel();
}

QStringList PinConnectionUnconnectedPinsModel::netNames() const
{
    QSet<QString> seen;
    QStringList names;
    // Only top-level rows count. An empty net name is listed once like any other.
    for (const Row &row : m_rows) {
        const QString &name = row.texts[NetNameColumn];
        if (!seen.contains(name)) {
            seen.insert(name);
            names.append(name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

QString PinConnectionUnconnectedPinsModel::pinToken(const QModelIndex &index) const
{
    const Row *row = rowOf(index);
    // Without a shown instance there are no tokens, so mimeData() drags no names.
    if (!row || m_instName.isEmpty())
        return QString();
    return QStringLiteral("%1:%2").arg(m_instName, row->texts[NameColumn]);
}

QString PinConnectionUnconnectedPinsModel::termToken(const QModelIndex &index) const
{
    const Row *row = rowOf(index);
    if (!row || m_instName.isEmpty())
        return QString();
    if (index.internalId() != TopLevelId)
        return pinToken(index);
    // A grouped row gives the port's token, for example "inst:A_B" for row A.
    return QStringLiteral("%1:%2").arg(m_instName, circuitTermName(row->texts[NameColumn]));
}

QString PinConnectionUnconnectedPinsModel::circuitTermName(const QString &rowName) const
{
    return m_groupedInto.value(rowName, rowName);
}

QStringList PinConnectionUnconnectedPinsModel::layoutTermNames(const QString &circuitTermName) const
{
    // A name with no group stands for itself alone.
    return m_groupedRows.value(circuitTermName, QStringList{circuitTermName});
}

void PinConnectionUnconnectedPinsModel::setInstNameToShow(const QString &instName)
{
    m_instName = instName;
    mapGroupedTerms();
    // Emitted after the remapping, so receivers already see the new grouping.
    emit instNameSet(instName);
}

void PinConnectionUnconnectedPinsModel::mapGroupedTerms()
{
    // Cleared first, so a missing instance leaves no stale groups.
    m_groupedInto.clear();
    m_groupedRows.clear();
    const SharedComponentP instance =
        m_connection && !m_instName.isEmpty() ? m_connection->findComponent(m_instName) : SharedComponentP();
    if (!instance)
        return;
    QSet<QString> rowNames;
    for (const Row &row : std::as_const(m_rows))
        rowNames.insert(row.texts[NameColumn]);
    QSet<QString> termNames;
    for (const SharedTermP &term : std::as_const(instance->terms))
        termNames.insert(term->name);
    for (const SharedTermP &term : std::as_const(instance->terms)) {
        // A term that matches a row directly needs no grouping.
        if (rowNames.contains(term->name))
            continue;
        QStringList parts = splitJoinedName(term->name, rowNames);
        // A row that is a term of its own stays that term.
        parts.erase(std::remove_if(parts.begin(), parts.end(),
                                   [&termNames](const QString &part) { return termNames.contains(part); }),
                    parts.end());
        if (parts.isEmpty())
            continue;
        for (const QString &part : std::as_const(parts)) {
            // If a row appears in two ports' names, the first port keeps it in m_groupedInto,
            // while m_groupedRows lists it under both.
            if (!m_groupedInto.contains(part))
                m_groupedInto.insert(part, term->name);
        }
        m_groupedRows.insert(term->name, parts);
    }
}

QModelIndex PinConnectionUnconnectedPinsModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column < 0 || column >= ColumnCount || row < 0)
        return QModelIndex();
    if (!parent.isValid())
        return row < m_rows.size() ? createIndex(row, column, TopLevelId) : QModelIndex();
    // Only top-level rows (internalId 0) have children, so there is no third level.
    if (parent.internalId() != TopLevelId || parent.row() >= m_rows.size())
        return QModelIndex();
    if (row >= m_rows.at(parent.row()).children.size())
        return QModelIndex();
    return createIndex(row, column, quintptr(parent.row()) + 1);
}

QModelIndex PinConnectionUnconnectedPinsModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == TopLevelId)
        return QModelIndex();
    // Column 0 of the term row at internalId - 1.
    return createIndex(int(child.internalId() - 1), 0, TopLevelId);
}

int PinConnectionUnconnectedPinsModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(m_rows.size());
    // Only column 0 of a top-level row reports children.
    if (parent.column() != 0 || parent.internalId() != TopLevelId)
        return 0;
    return int(m_rows.at(parent.row()).children.size());
}

int PinConnectionUnconnectedPinsModel::columnCount(const QModelIndex &parent) const
{
    Q_UNUSED(parent)
    return ColumnCount;
}

QVariant PinConnectionUnconnectedPinsModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    const Row *row = rowOf(index);
    // The column is within range because index() only creates indexes for valid columns.
    return row ? QVariant(row->texts[index.column()]) : QVariant();
}

QVariant PinConnectionUnconnectedPinsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case NameColumn:
        return tr("Name");
    case NumberColumn:
        return tr("Number");
    case NetTypeColumn:
        return tr("Net Type");
    case NetNameColumn:
        return tr("Net Name");
    default:
        return QVariant();
    }
}

Qt::ItemFlags PinConnectionUnconnectedPinsModel::flags(const QModelIndex &index) const
{
    // Nothing is editable. Only term rows can be dragged; pin rows cannot.
    Qt::ItemFlags result = QAbstractItemModel::flags(index) & ~Qt::ItemIsEditable;
    if (index.isValid() && index.internalId() == TopLevelId)
        result |= Qt::ItemIsDragEnabled;
    return result;
}

QStringList PinConnectionUnconnectedPinsModel::mimeTypes() const
{
    return {QStringLiteral("text/plain")};
}

QMimeData *PinConnectionUnconnectedPinsModel::mimeData(const QModelIndexList &indexes) const
{
    QStringList tokens;
    for (const QModelIndex &index : indexes) {
        // A selected row gives one index per column, so only the name column is taken, giving one
        // token per row.
        if (index.column() != NameColumn || index.internalId() != TopLevelId)
            continue;
        const QString token = termToken(index);
        // Duplicates are dropped: rows A and B grouped into A_B give a single "inst:A_B".
        if (!token.isEmpty() && !tokens.contains(token))
            tokens.append(token);
    }
    auto *data = new QMimeData;
    data->setObjectName(objectName());
    data->setText(tokens.join(u','));
    return data;
}

Qt::DropActions PinConnectionUnconnectedPinsModel::supportedDragActions() const
{
    // Copy only: a move would have the view take the dragged rows out of the model afterwards.
    return Qt::CopyAction;
}

const PinConnectionUnconnectedPinsModel::Row *PinConnectionUnconnectedPinsModel::rowOf(const QModelIndex &index) const
{
    // Indexes from another model are rejected.
    if (!index.isValid() || index.model() != this)
        return nullptr;
    if (index.internalId() == TopLevelId)
        return index.row() < m_rows.size() ? &m_rows.at(index.row()) : nullptr;
    const qsizetype parentRow = qsizetype(index.internalId() - 1);
    // Indexes are checked against the current rows, so out-of-range rows give null rather than a
    // read past the end.
    if (parentRow >= m_rows.size() || index.row() >= m_rows.at(parentRow).children.size())
        return nullptr;
    return &m_rows.at(parentRow).children.at(index.row());
}

} // namespace brisel

/*
 * Mirrors a shared CircuitConnection as a three-level tree: a row per component, a row per term
 * under the component's first column, and under each term the tokens of the other terms on its
 * net, or ground, or an open placeholder. Each edit changes the connection inside an EditBatch and
 * then calls update, which rebuilds the tree with syncRows. Rows whose key still matches are kept
 * and only roles whose value changed are set; treeUpdated follows. A highlight list names the
 * required terms of each instance, and a required term with nothing else on its net is marked,
 * together with its instance. Without a connection every edit answers false or empty.
 */
#include "pinconnectionmodel.h"

#include "analyzer/termination.h"
#include "model/circuitconnection.h"
#include "model/circuitconstants.h"
#include "model/component.h"
#include "model/componentparam.h"
#include "model/enumerations.h"
#include "model/net.h"
#include "model/term.h"

#include <QColor>
#include <QDebug>
#include <QIcon>
#include <QMimeData>

#include <functional>

namespace brisel {

namespace {

// A function, not a constant: the names it is made of are constants of another file.
QString groundToken()
{
    return QStringLiteral("%1:%2").arg(GroundComponentName, DefaultTermName);
}

// One end of a wire: an instance name and a term name.
struct Token
{
    QString instance;
    QString term;
};

// "instance:term" split at ":"; a token needs both parts.
bool splitToken(const QString &token, Token *result)
{
    // "a:b:c" also gives at least two parts, and only the first two are used.
    const QStringList parts = token.split(u':');
    if (parts.size() < 2 || parts.at(0).isEmpty() || parts.at(1).isEmpty())
        return false;
    result->instance = parts.at(0);
    result->term = parts.at(1);
    return true;
}

// The instance and term a term or connection row belongs to.
Token termOfRow(const QModelIndex &index)
{
    // Read from the row's roles, which term rows and connection rows both carry.
    return {index.data(PinConnectionModel::InstanceNameRole).toString(),
            index.data(PinConnectionModel::TermNameRole).toString()};
}

bool isRemovableKind(int kind)
{
    // Source terms, the EM model and ground can be neither removed nor given a new value; rebuild
    // uses this one answer for both roles.
    return kind != ComponentSTerm && kind != ComponentEMTop && kind != ComponentGnd;
}

// Sets a role only when its value changes, so that an unchanged row sends no change.
void setRole(QStandardItem *item, int role, const QVariant &value)
{
    if (item->data(role) != value)
        item->setData(value, role);
}

QString valueText(const ComponentParam &param)
{
    const QString value = param.value.toString();
    // For example, value 50 with unit "Ohm" shows as "50 Ohm"; without a unit the value shows
    // alone.
    return param.unit.isEmpty() ? value : QStringLiteral("%1 %2").arg(value, param.unit);
}

// Raises the model's updating flag for a scope, giving it back its value afterwards.
class UpdatingGuard
{
public:
    explicit UpdatingGuard(bool &flag)
        : m_flag(flag)
        , m_old(flag)
    {
        m_flag = true;
    }
    // Restoring the old value rather than false keeps a nested update from lowering the flag
    // early.
    ~UpdatingGuard() { m_flag = m_old; }
    UpdatingGuard(const UpdatingGuard &) = delete;
    UpdatingGuard &operator=(const UpdatingGuard &) = delete;

private:
    bool &m_flag;
    bool m_old;
};

using FillRow = std::function<void(const QList<QStandardItem *> &items, int keyIndex)>;

// Makes the rows of parent those of keys, in order: a row whose key matches is kept and refilled, rows
// in between are taken away, missing rows are made, filled and then inserted, surplus rows go.
void syncRows(QStandardItem *parent, const QStringList &keys, int columns, const FillRow &fill)
{
    // With keys A,B,C over rows A,X,B,D: A is kept; B is found at row 2, so X is removed and B is
    // refilled at row 1; C is not found from row 2 on, so a new row is made and inserted at row 2;
    // the surplus D is removed at the end.
    for (int i = 0; i < keys.size(); ++i) {
        const QString &key = keys.at(i);
        int found = -1;
        // The search starts at row i, so rows already matched are never taken again, and a
        // repeated key gets a new row.
        for (int row = i; row < parent->rowCount(); ++row) {
            if (parent->child(row)->data(PinConnectionModel::KeyRole).toString() == key) {
                found = row;
                break;
            }
        }
        if (found > i)
            parent->removeRows(i, found - i);
        if (found >= 0) {
            QList<QStandardItem *> items;
            for (int column = 0; column < columns; ++column)
                items.append(parent->child(i, column));
            // fill gets the row's index in keys, which is also its row number.
            fill(items, i);
            continue;
        }
        QList<QStandardItem *> items;
        for (int column = 0; column < columns; ++column) {
            auto *item = new QStandardItem;
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            item->setData(key, PinConnectionModel::KeyRole);
            items.append(item);
        }
        // A new row is filled before it is inserted, so its children and roles are in place when
        // the model announces it.
        fill(items, i);
        parent->insertRow(i, items);
    }
    if (parent->rowCount() > keys.size())
        parent->removeRows(int(keys.size()), parent->rowCount() - int(keys.size()));
}

} // namespace

PinConnectionModel::PinConnectionModel(QObject *parent)
    : QStandardItemModel(0, ColumnCount, parent)
{
    setHorizontalHeaderLabels({tr("Instance name"), tr("Lib/Cell name"), tr("Value")});
}

PinConnectionModel::~PinConnectionModel() = default;

void PinConnectionModel::setCircuitConnection(const SharedCircuitConnectionP &connection)
{
    // The connection is shared, not copied: edits here change the caller's object.
    m_connection = connection;
    update();
}

void PinConnectionModel::setHighlightList(const QStringList &entries)
{
    m_highlightList = entries;
    m_highlighted.clear();
    for (const QString &entry : entries) {
        // For example, "U1,3,5" requires terms 3 and 5 of U1. Parts that are not whole numbers are
        // dropped, and an entry with only a name adds nothing.
        const QStringList parts = entry.split(u',');
        for (qsizetype i = 1; i < parts.size(); ++i) {
            bool ok = false;
            const int number = parts.at(i).trimmed().toInt(&ok);
            if (ok)
                m_highlighted[parts.at(0)].insert(number);
        }
    }
    update();
}

bool PinConnectionModel::hasHighlightedInstance() const
{
    // Only top-level rows are checked; an instance row carries the highlight of any open required
    // term it has.
    for (int row = 0; row < rowCount(); ++row) {
        if (item(row)->data(HighlightRole).toBool())
            return true;
    }
    return false;
}

QString PinConnectionModel::addInstance(int kind, const QString &name, const QString &cellName,
                                        const QList<QStringList> &tokenLists, const QString &paramName,
                                        const QVariant &value)
{
    const SharedComponentP component = addComponent(kind, name, cellName, tokenLists, paramName, value);
    if (!component)
        return QString();
    update();
    return component->name;
}

bool PinConnectionModel::connectTerm(const QString &instName, int termNumber, const QStringList &tokens)
{
    if (!m_connection)
        return false;
    const SharedComponentP component = m_connection->findComponent(instName);
    // The term is looked up by its number, not by its name.
    const SharedTermP term = component ? findTerm(component->terms, termNumber) : SharedTermP();
    if (!term)
        return false;
    bool wired = false;
    {
        CircuitConnection::EditBatch batch(*m_connection);
        for (const QString &token : tokens)
            wired = wire(instName, term->name, token) || wired;
    }
    if (wired)
        update();
    return wired;
}

QStringList PinConnectionModel::terminatePins(const QStringList &tokens, const Termination &termination)
{
    QStringList added;
    if (!m_connection)
        return added;
    bool changed = false;
    {
        CircuitConnection::EditBatch batch(*m_connection);
        const QString ground = groundToken();
        for (const QString &token : tokens) {
            // A pin the circuit does not have would get a termination left open at one end.
            Token pin;
            if (!splitToken(token, &pin) || !m_connection->findComponentTerm(pin.instance, pin.term))
                continue;
            // A short wires the pin straight to ground and adds no component. Any other
            // termination becomes a new SMD whose first term takes the pin and whose second term
            // takes ground.
            if (termination.isShort()) {
                changed = m_connection->connectTerms(pin.instance, pin.term, GroundComponentName, DefaultTermName,
                                                     false)
                    || changed;
            } else if (const SharedComponentP component =
                           addComponent(ComponentSMD, termination.baseName, termination.cellName, {{token}, {ground}},
                                        termination.parameterName, termination.value)) {
                // The name the connection gave the component, which the editor then selects.
                added.append(component->name);
                changed = true;
            }
        }
    }
    if (changed)
        update();
    return added;
}

bool PinConnectionModel::disconnect(const QModelIndexList &indexes)
{
    if (!m_connection)
        return false;
    // Read every row before the first change: the rows move once the circuit changes.
    QList<Token> moved;
    for (const QModelIndex &index : indexes) {
        const int level = index.data(LevelRole).toInt();
        const Token own = termOfRow(index);
        Token other;
        if (level == TermLevel) {
            // A term row disconnects its own term.
            moved.append(own);
        } else if (level == ConnectionLevel && splitToken(index.data(TokenRole).toString(), &other)) {
            // Never the ground itself off its net: that would open every grounded pin.
            moved.append(other.instance == GroundComponentName ? own : other);
        }
    }
    bool changed = false;
    {
        CircuitConnection::EditBatch batch(*m_connection);
        for (const Token &term : std::as_const(moved))
            changed = m_connection->disconnectTerm(term.instance, term.term, false) || changed;
    }
    if (changed)
        update();
    return changed;
}

bool PinConnectionModel::connectToGround(const QModelIndexList &indexes)
{
    if (!m_connection)
        return false;
    QList<Token> terms;
    for (const QModelIndex &index : indexes) {
        const int level = index.data(LevelRole).toInt();
        const Token own = termOfRow(index);
        // Only term rows and connection rows count, and ground's own terms are skipped; a
        // connection row acts on the term it sits under.
        if ((level != TermLevel && level != ConnectionLevel) || own.instance == GroundComponentName)
            continue;
        // Each term is handled once, however many of its rows are selected.
        bool seen = false;
        for (const Token &term : std::as_const(terms))
            seen = seen || (term.instance == own.instance && term.term == own.term);
        if (!seen)
            terms.append(own);
    }
    bool changed = false;
    {
        CircuitConnection::EditBatch batch(*m_connection);
        for (const Token &term : std::as_const(terms)) {
            // The term leaves its old net first, so it ends up on ground alone rather than with
            // its former neighbours.
            m_connection->disconnectTerm(term.instance, term.term, false);
            changed = m_connection->connectTerms(term.instance, term.term, GroundComponentName, DefaultTermName, false)
                || changed;
        }
    }
    // The tree is rebuilt whenever a term was handled, since the disconnect may have changed the
    // circuit even when connecting to ground failed.
    if (!terms.isEmpty())
        update();
    return changed;
}

bool PinConnectionModel::removeInstances(const QStringList &names)
{
    // Answers true whenever names are given, whether or not each name was found.
    if (!m_connection || names.isEmpty())
        return false;
    {
        CircuitConnection::EditBatch batch(*m_connection);
        for (const QString &name : names)
            m_connection->removeComponent(name);
    }
    update();
    return true;
}

bool PinConnectionModel::replaceInstance(const QString &name, const QString &cellName, int pinCount)
{
    if (!m_connection)
        return false;
    const SharedComponentP component = m_connection->findComponent(name);
    if (!component)
        return false;
    // The component keeps its type; only its cell changes, and its terms change as pinCount asks.
    const bool replaced = m_connection->replaceComponent(name, component->type, cellName, pinCount);
    if (replaced)
        update();
    return replaced;
}

bool PinConnectionModel::setParamValue(const QModelIndex &index, const QString &name, const QVariant &value)
{
    // Only the value column of an instance row of this very model can be set.
    if (!m_connection || index.model() != this || index.column() != ValueColumn
        || index.data(LevelRole).toInt() != InstanceLevel)
        return false;
    const SharedComponentP component = m_connection->findComponent(index.data(InstanceNameRole).toString());
    if (!component)
        return false;
    qDebug() << "PinConnectionModel::setParamValue";
    // The one new parameter replaces every parameter the component had.
    component->params = {std::make_shared<ComponentParam>(ComponentParam::fromValue(name, value))};
    update();
    return true;
}

QStringList PinConnectionModel::pinTokens(const QMimeData *data)
{
    QStringList tokens;
    if (!data)
        return tokens;
    // Dragged text is a comma list of "instance:term" tokens; malformed pieces are dropped and the
    // rest are kept as written.
    const QStringList texts = data->text().split(u',');
    for (const QString &text : texts) {
        Token token;
        if (splitToken(text, &token))
            tokens.append(text);
    }
    return tokens;
}

QModelIndex PinConnectionModel::instanceIndex(const QString &name) const
{
    // Searches top-level rows only; the index it returns is in the instance column.
    for (int row = 0; row < rowCount(); ++row) {
        if (item(row)->data(InstanceNameRole).toString() == name)
            return index(row, InstanceColumn);
    }
    return QModelIndex();
}

QVariant PinConnectionModel::data(const QModelIndex &index, int role) const
{
    // Required terms that are still open, and their instances, show red; every other row keeps the
    // view's default colour.
    if (role == Qt::ForegroundRole) {
        if (QStandardItemModel::data(index, HighlightRole).toBool())
            return QColor(Qt::red);
        return QVariant();
    }
    if (role == Qt::DecorationRole && index.column() == InstanceColumn
        && QStandardItemModel::data(index, LevelRole).toInt() == InstanceLevel) {
        // Shared icons: the rows hold the kind, the icon follows it.
        static const QIcon vdc(QStringLiteral(":/CommonUi/Vdc"));
        static const QIcon iac(QStringLiteral(":/CommonUi/Iac"));
        static const QIcon gnd(QStringLiteral(":/CommonUi/Gnd16"));
        // VRMs, devices and ground get icons; every other kind gets none.
        switch (QStandardItemModel::data(index, ComponentKindRole).toInt()) {
        case ComponentVRM:
            return vdc;
        case ComponentDevice:
            return iac;
        case ComponentGnd:
            return gnd;
        default:
            return QVariant();
        }
    }
    return QStandardItemModel::data(index, role);
}

QStringList PinConnectionModel::mimeTypes() const
{
    // The model offers plain text, the form that pinTokens reads.
    return {QStringLiteral("text/plain")};
}

bool PinConnectionModel::canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                                         const QModelIndex &parent) const
{
    Q_UNUSED(data)
    Q_UNUSED(action)
    Q_UNUSED(row)
    Q_UNUSED(column)
    Q_UNUSED(parent)
    return false;
}

bool PinConnectionModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                                      const QModelIndex &parent)
{
    Q_UNUSED(data)
    Q_UNUSED(action)
    Q_UNUSED(row)
    Q_UNUSED(column)
    Q_UNUSED(parent)
    return false;
}

SharedComponentP PinConnectionModel::addComponent(int kind, const QString &name, const QString &cellName,
                                                  const QList<QStringList> &tokenLists, const QString &paramName,
                                                  const QVariant &value)
{
    if (!m_connection)
        return {};
    // When called from terminatePins, this batch is nested inside the caller's batch.
    CircuitConnection::EditBatch batch(*m_connection);
    const SharedComponentP component =
        m_connection->addComponent(kind, name, int(tokenLists.size()), cellName);
    if (component) {
        // A parameter is set only when it has a name and a value whose text is not empty.
        if (!paramName.isEmpty() && value.isValid() && !value.toString().isEmpty())
            component->params = {std::make_shared<ComponentParam>(ComponentParam::fromValue(paramName, value))};
        // Token list i wires term i, and lists beyond the component's terms are ignored.
        for (qsizetype i = 0; i < tokenLists.size() && i < component->terms.size(); ++i) {
            for (const QString &token : tokenLists.at(i))
                wire(component->name, component->terms.at(i)->name, token);
        }
    }
    return component;
}

bool PinConnectionModel::wire(const QString &instName, const QString &termName, const QString &token)
{
    Token other;
    // A malformed token wires nothing.
    if (!splitToken(token, &other))
        return false;
    return m_connection->connectTerms(instName, termName, other.instance, other.term, false);
}

void PinConnectionModel::update()
{
    {
        UpdatingGuard guard(m_updating);
        rebuild();
    }
    // treeUpdated is emitted after the guard ends, so listeners run with the flag back at its old
    // value.
    emit treeUpdated();
}

void PinConnectionModel::rebuild()
{
    ComponentC components;
    if (m_connection)
        components = m_connection->components();

    // The tokens of the terms on each net, gathered in one pass.
    QHash<const Net *, QStringList> tokensOnNet;
    // One pass maps each net to the tokens of its terms, so each term row finds its neighbours
    // without scanning the circuit again.
    for (const SharedComponentP &component : std::as_const(components)) {
        for (const SharedTermP &term : std::as_const(component->terms)) {
            if (term->net)
                tokensOnNet[term->net.get()].append(QStringLiteral("%1:%2").arg(component->name, term->name));
        }
    }

    const QString ground = groundToken();
    const QString groundText = tr("Gnd");
    const QString openText = tr("Open (Drop pins to connect)");

    // Instance rows are keyed by component name.
    QStringList instanceKeys;
    instanceKeys.reserve(components.size());
    for (const SharedComponentP &component : std::as_const(components))
        instanceKeys.append(component->name);

    syncRows(invisibleRootItem(), instanceKeys, ColumnCount, [&](const QList<QStandardItem *> &row, int i) {
        const Component &component = *components.at(i);
        const QSet<int> required = m_highlighted.value(component.name);
        bool instanceHighlighted = false;

        QStringList termKeys;
        termKeys.reserve(component.terms.size());
        for (const SharedTermP &term : component.terms)
            termKeys.append(QStringLiteral("%1:%2").arg(term->number).arg(term->name));

        syncRows(row.at(InstanceColumn), termKeys, 1, [&](const QList<QStandardItem *> &termRow, int t) {
            const Term &term = *component.terms.at(t);
            const QString ownToken = QStringLiteral("%1:%2").arg(component.name, term.name);
            QStringList others = term.net ? tokensOnNet.value(term.net.get()) : QStringList();
            // Removing the term's own token leaves only its neighbours on the net.
            others.removeOne(ownToken);

            QStringList texts;
            QStringList tokens;
            // Ground on the net hides every other neighbour, and the term shows only "Gnd".
            if (others.contains(ground)) {
                texts = QStringList{groundText};
                tokens = QStringList{ground};
            } else if (others.isEmpty()) {
                // A term with no net, or alone on its net, shows a single placeholder row with an
                // empty token.
                texts = QStringList{openText};
                tokens = QStringList{QString()};
            } else {
                texts = others;
                tokens = others;
            }
            // A term is marked only when it has no neighbour and its number is listed as required
            // for this instance.
            const bool open = others.isEmpty() && required.contains(term.number);

            syncRows(termRow.first(), texts, 1, [&](const QList<QStandardItem *> &connectionRow, int c) {
                QStandardItem *item = connectionRow.first();
                setRole(item, Qt::DisplayRole, texts.at(c));
                setRole(item, LevelRole, int(ConnectionLevel));
                setRole(item, InstanceNameRole, component.name);
                setRole(item, ComponentKindRole, component.type);
                setRole(item, TermNumberRole, term.number);
                setRole(item, TermNameRole, term.name);
                setRole(item, TokenRole, tokens.at(c));
                setRole(item, HighlightRole, open);
            });

            QStandardItem *item = termRow.first();
            setRole(item, Qt::DisplayRole, term.number);
            setRole(item, LevelRole, int(TermLevel));
            setRole(item, InstanceNameRole, component.name);
            setRole(item, ComponentKindRole, component.type);
            setRole(item, TermNumberRole, term.number);
            setRole(item, TermNameRole, term.name);
            setRole(item, HighlightRole, open);
            // The instance is marked when any one of its terms is marked.
            instanceHighlighted = instanceHighlighted || open;
        });

        const bool removable = isRemovableKind(component.type);
        const SharedComponentParamP param = component.params.value(0);
        // The value column shows the first parameter, or nothing when there is none.
        const QString texts[ColumnCount] = {component.name, component.cellName, param ? valueText(*param) : QString()};
        for (int column = 0; column < ColumnCount; ++column) {
            QStandardItem *item = row.at(column);
            setRole(item, Qt::DisplayRole, texts[column]);
            setRole(item, LevelRole, int(InstanceLevel));
            setRole(item, InstanceNameRole, component.name);
            setRole(item, ComponentKindRole, component.type);
            setRole(item, RemovableRole, removable);
            // A value can be edited exactly where the instance can be removed.
            setRole(item, ValueEditableRole, removable);
            setRole(item, ParamValueRole, param ? param->value : QVariant());
            setRole(item, ParamNameRole, param ? param->name : QString());
            setRole(item, CellNameRole, component.cellName);
            setRole(item, HighlightRole, instanceHighlighted);
        }
    });
}

} // namespace brisel

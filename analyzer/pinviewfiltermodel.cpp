/*
 * A sort and filter proxy for the unconnected pins list that filters top-level rows and orders
 * rows naturally. A top-level row passes when it is not one of the shown instance's wired pins
 * (unless connected pins are shown), each non-empty wildcard matches its column's text, and each
 * non-empty exact text equals it; child rows always pass. resetFilter recomputes the wired pin set
 * whenever the circuit, the source model, its shown instance or the show flag changes, while
 * pattern and exact text changes only run the filter again.
 */
#include "pinviewfiltermodel.h"

#include "analyzer/pinconnectionunconnectedpinsmodel.h"
#include "model/circuitconnection.h"
#include "model/component.h"
#include "model/term.h"
#include "widgets/wildcard.h"

#include <QHash>

namespace brisel {

namespace {

// The characters of text that are not digits, and the digits, each in order.
void splitDigits(const QString &text, QString *letters, QString *digits)
{
    // Digits from all runs are joined, e.g. "P1A2" gives letters "PA" and digits "12".
    for (const QChar c : text) {
        if (c.isDigit())
            digits->append(c);
        else
            letters->append(c);
    }
}

// Compares two digit runs as the integers they write, whatever their length.
int compareNumbers(QStringView a, QStringView b)
{
    // With leading zeros gone a longer run is a larger number: "007" against "10" becomes "7"
    // against "10", so 7 < 10, with no conversion to overflow on long runs.
    while (a.startsWith(u'0'))
        a = a.mid(1);
    while (b.startsWith(u'0'))
        b = b.mid(1);
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

} // namespace

PinViewFilterModel::PinViewFilterModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    setDynamicSortFilter(true);
}

PinViewFilterModel::~PinViewFilterModel() = default;

void PinViewFilterModel::setSourceModel(QAbstractItemModel *model)
{
    // Signals from the previous pins model are cut so it no longer triggers refilters.
    if (auto *old = qobject_cast<PinConnectionUnconnectedPinsModel *>(sourceModel()))
        disconnect(old, nullptr, this, nullptr);
    QSortFilterProxyModel::setSourceModel(model);
    if (auto *pins = qobject_cast<PinConnectionUnconnectedPinsModel *>(model)) {
        connect(pins, &PinConnectionUnconnectedPinsModel::instNameSet, this, &PinViewFilterModel::resetFilter);
        connect(pins, &QAbstractItemModel::modelReset, this, &PinViewFilterModel::resetFilter);
    }
    // Runs for any source; the wired set stays empty unless the source is a pins model.
    resetFilter();
}

void PinViewFilterModel::setCircuitConnection(const SharedCircuitConnectionP &connection)
{
    m_connection = connection;
    resetFilter();
}

void PinViewFilterModel::setShowConnectedPins(bool show)
{
    if (m_showConnectedPins == show)
        return;
    m_showConnectedPins = show;
    resetFilter();
}

void PinViewFilterModel::setExactFilter(int column, const QString &text)
{
    if (column < 0)
        return;
    // The list is padded with empty entries, which match anything, up to the column.
    while (m_exact.size() <= column)
        m_exact.append(QString());
    if (m_exact.at(column) == text)
        return;
    m_exact[column] = text;
    invalidateFilter();
}

QString PinViewFilterModel::exactFilter(int column) const
{
    return m_exact.value(column);
}

int PinViewFilterModel::naturalCompare(const QString &left, const QString &right)
{
    QString leftLetters;
    QString leftDigits;
    QString rightLetters;
    QString rightDigits;
    splitDigits(left, &leftLetters, &leftDigits);
    splitDigits(right, &rightLetters, &rightDigits);
    // Letters decide first: "P10" against "Q2" is settled by P < Q, while "P2" against "P10" ties
    // on letters and 2 < 10 decides.
    if (const int byLetters = leftLetters.compare(rightLetters))
        return byLetters;
    if (const int byNumber = compareNumbers(leftDigits, rightDigits))
        return byNumber;
    // "P01" and "P1" tie on letters and on number, so only the plain text comparison tells them
    // apart.
    return left.compare(right); // a total order for texts such as P01 and P1
}

void PinViewFilterModel::resetFilter()
{
    collectConnectedPins();
    invalidateFilter();
}

void PinViewFilterModel::setFilterRegExps(const QStringList &regExps)
{
    m_patterns = regExps;
    m_expressions.clear();
    m_expressions.reserve(regExps.size());
    for (const QString &pattern : regExps)
        m_expressions.append(pattern.isEmpty() ? QRegularExpression() : wildcardExpression(pattern));
    invalidateFilter();
}

void PinViewFilterModel::setFilterRegExp(int column, const QString &regExp)
{
    if (column < 0)
        return;
    // One column's text is replaced and every expression is rebuilt from the full list.
    QStringList patterns = m_patterns;
    while (patterns.size() <= column)
        patterns.append(QString());
    patterns[column] = regExp;
    setFilterRegExps(patterns);
}

bool PinViewFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (sourceParent.isValid())
        return true;
    const QAbstractItemModel *source = sourceModel();
    const PinConnectionUnconnectedPinsModel *pins = pinsModel();
    // Hiding wired pins needs a pins model and a shown instance; the row's name is turned into the
    // circuit's term name before the lookup.
    if (pins && !m_showConnectedPins && !pins->instNameToShow().isEmpty()) {
        const QString name = source->index(sourceRow, PinConnectionUnconnectedPinsModel::NameColumn).data().toString();
        if (m_connectedPins.contains(pins->circuitTermName(name)))
            return false;
    }
    for (qsizetype column = 0; column < m_expressions.size(); ++column) {
        if (m_patterns.at(column).isEmpty())
            continue;
        const QString text = source->index(sourceRow, int(column), sourceParent).data().toString();
        if (!m_expressions.at(column).match(text).hasMatch())
            return false;
    }
    for (qsizetype column = 0; column < m_exact.size(); ++column) {
        if (m_exact.at(column).isEmpty())
            continue;
        if (source->index(sourceRow, int(column), sourceParent).data().toString() != m_exact.at(column))
            return false;
    }
    return true;
}

bool PinViewFilterModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    // Compares the display text of the two cells in the sort column.
    return naturalCompare(left.data().toString(), right.data().toString()) < 0;
}

void PinViewFilterModel::collectConnectedPins()
{
    m_connectedPins.clear();
    const PinConnectionUnconnectedPinsModel *pins = pinsModel();
    // The set stays empty without a circuit, a pins model or a shown instance, or when the circuit
    // has no such component.
    if (!m_connection || !pins || pins->instNameToShow().isEmpty())
        return;
    const SharedComponentP instance = m_connection->findComponent(pins->instNameToShow());
    if (!instance)
        return;
    // One pass over the circuit counts the terms on each net; a pin is wired when its net holds another.
    QHash<const Net *, int> termsOnNet;
    for (const SharedComponentP &component : m_connection->components()) {
        for (const SharedTermP &term : std::as_const(component->terms)) {
            if (term->net)
                ++termsOnNet[term->net.get()];
        }
    }
    for (const SharedTermP &term : std::as_const(instance->terms)) {
        // A net holding only this term counts 1 and the pin stays listed, while a net shared with
        // another term counts 2 and hides it; terms without a net never count.
        if (term->net && termsOnNet.value(term->net.get()) > 1)
            m_connectedPins.insert(term->name);
    }
}

const PinConnectionUnconnectedPinsModel *PinViewFilterModel::pinsModel() const
{
    return qobject_cast<const PinConnectionUnconnectedPinsModel *>(sourceModel());
}

} // namespace brisel

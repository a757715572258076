#pragma once

#include "model/designtypes.h"

#include <QRegularExpression>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <QVector>

namespace brisel {

class PinConnectionUnconnectedPinsModel;

// Filters the unconnected pins list by typed wildcard texts per column, by the net type and net name
// chosen in the editor, and, unless showConnectedPins is set, hides the pins the circuit already wires.
// Rows sort in natural order (P2 before P10).
class PinViewFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit PinViewFilterModel(QObject *parent = nullptr);
    ~PinViewFilterModel() override;

    // Follows the pins model's shown instance and rows.
    void setSourceModel(QAbstractItemModel *sourceModel) override;

    void setCircuitConnection(const SharedCircuitConnectionP &connection);
    bool showConnectedPins() const { return m_showConnectedPins; }
    void setShowConnectedPins(bool show);
    QStringList filterRegExps() const { return m_patterns; }
    // An exact text the column must hold (a name picked from a list, never a pattern); empty: any.
    void setExactFilter(int column, const QString &text);
    QString exactFilter(int column) const;

    // Natural order: the texts without their digits first, then the numbers their digits make.
    static int naturalCompare(const QString &left, const QString &right);

public slots:
    // Runs the filter again, after the circuit changed.
    void resetFilter();
    // One wildcard text per column, as a search filter edits them.
    void setFilterRegExps(const QStringList &regExps);
    void setFilterRegExp(int column, const QString &regExp);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    // The names of the shown instance's terms that share a net with another term, found once per change.
    void collectConnectedPins();
    const PinConnectionUnconnectedPinsModel *pinsModel() const;

    SharedCircuitConnectionP m_connection;
    QStringList m_patterns;
    QVector<QRegularExpression> m_expressions;
    QStringList m_exact;
    bool m_showConnectedPins = true;
    QSet<QString> m_connectedPins;
};

} // namespace brisel

#pragma once

#include <QSortFilterProxyModel>

namespace brisel {

// The connection tree as the editor shows it: without the EM model instance, instances sorted by kind
// (sources, loads, port terminations, lumped terminations, ground).
class PinConnectionFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit PinConnectionFilterModel(QObject *parent = nullptr);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
};

} // namespace brisel

#pragma once

#include <QSortFilterProxyModel>

namespace brisel {

class NetsItemModel;

// Filters the nets by a regular expression on one column and, on request, hides the disabled nets;
// sorts in the natural order.
class NetsProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit NetsProxyModel(QObject *parent = nullptr);

    bool hideDisabled() const { return m_hideDisabled; }
    NetsItemModel *netsModel() const;

    // Has the host highlight the named nets and clear the others; two empty lists clear the highlighting.
    void highlightNames(const QStringList &selected, const QStringList &deselected);

public slots:
    void setFilterKeyColumn(int column);
    void setHideDisabled(int state);
    // A text that is not a valid regular expression is looked for literally, so that a user typing
    // Net-(U1 on the way to a complete name still sees the nets holding it.
    void setFilterRegExp(const QString &pattern);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    bool m_hideDisabled = false;
};

} // namespace brisel

#pragma once

#include <QModelIndexList>
#include <QTableView>

namespace brisel {

class NetsProxyModel;

// The nets table: checks the shown or selected nets, selects the nets selected in the host's layout, and
// has the host highlight the selected nets while highlighting is on. Its model is a NetsProxyModel.
class NetsTableView : public QTableView
{
    Q_OBJECT

public:
    explicit NetsTableView(QWidget *parent = nullptr);

    bool highlightEnabled() const { return m_highlightEnabled; }

public slots:
    void checkAll();
    void checkSelected();
    void uncheckSelected();
    void uncheckAll();
    void setSelectionFromLayout();
    void setHighlight(int state);
    void highlight(const QModelIndexList &selectedIndexes, const QModelIndexList &deselectedIndexes);

protected slots:
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;

private:
    NetsProxyModel *proxy() const;
    void setCheckStates(const QModelIndexList &indexes, Qt::CheckState state);
    QModelIndexList shownTypeIndexes() const;

    bool m_highlightEnabled = false;
};

} // namespace brisel

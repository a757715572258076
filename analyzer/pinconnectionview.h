#pragma once

#include <QModelIndexList>
#include <QStringList>
#include <QTreeView>

QT_BEGIN_NAMESPACE
class QAction;
class QMenu;
QT_END_NAMESPACE

namespace brisel {

class PinConnectionModel;

// The connection tree: takes pins dropped from the unconnected pins list (onto empty space to terminate
// them, onto a connection row to wire them to that term) and offers the edits of its context menu.
class PinConnectionView : public QTreeView
{
    Q_OBJECT

public:
    explicit PinConnectionView(QWidget *parent = nullptr);
    ~PinConnectionView() override;

    // The model under the view's proxies, or null.
    PinConnectionModel *connectionModel() const;
    // The entries the context menu offers for the current selection, in menu order.
    QList<QAction *> contextMenuActions() const;
    QAction *disconnectAction() const { return m_disconnectAction; }
    QAction *removeAction() const { return m_removeAction; }
    QAction *editValueAction() const { return m_editValueAction; }
    QAction *connectToGndAction() const { return m_connectToGndAction; }
    // Selects the rows of these instances, opened all the way down, and shows the first.
    void selectInstances(const QStringList &names);

signals:
    void instanceSelected(const QString &instName);
    void pinSelected(const QStringList &pinName);
    void instanceRemoved();

public slots:
    void showContextMenu(const QPoint &position);
    void disconnectPin();
    void removeInstances();
    bool involkeValueEditor();
    void connectToGnd();

protected slots:
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // The selected rows (column 0) in the connection model's own indexes.
    QModelIndexList selectedSourceRows() const;
    QModelIndex toSource(const QModelIndex &index) const;
    QModelIndex fromSource(const QModelIndex &index) const;

    QMenu *m_menu;
    QAction *m_disconnectAction;
    QAction *m_removeAction;
    QAction *m_editValueAction;
    QAction *m_connectToGndAction;
};

} // namespace brisel

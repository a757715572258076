#pragma once

#include "model/designtypes.h"

#include <QList>
#include <QPointer>
#include <QTreeWidget>

QT_BEGIN_NAMESPACE
class QMenu;
QT_END_NAMESPACE

namespace brisel {

class AnalyzerDataManager;
class ExtractionBase;
class ExtractionDlg;
class SimBase;

// The analyses of the loaded state under the roots "PDN" and "Signal Path", each with a bullet that is
// green when its last simulation succeeded, and every operation on them: new, edit, rename, copy, delete,
// the test-bench schematic, the data display, the current distribution, regenerating the test bench and
// the runners of the selection.
//
// An analysis item's row under its root is the analysis's index in its list of the state. Edit dialogs
// are children of the tree, window modal on the analyzer's window.
class AnalysisTreeWidget : public QTreeWidget
{
    Q_OBJECT

public:
    // Item types; the type is what tells the items apart.
    enum ItemType {
        SignalPathRootItem = 1,
        SignalPathItem = 2,
        NewSignalPathItem = 3,
        PdnRootItem = 4,
        PdnItem = 5,
        NewPdnItem = 6,
    };

    explicit AnalysisTreeWidget(AnalyzerDataManager *dataManager, QWidget *parent = nullptr);
    ~AnalysisTreeWidget() override;

    void copySelected();
    void deleteSelected();
    void renameSelected();
    void openSchematic();
    void openDataDisplay();
    void newSignalPathAnalysis();
    void newPdnAnalysis();
    // One new runner per selected analysis, in selection order; the caller owns them.
    QList<SimBase *> selectionRunners() const;
    // Closes the open edit dialogs as Cancel does; a new analysis whose dialog had not applied goes again.
    void closeEditDialogs();
    // The open edit dialogs, the PDN ones first.
    QList<ExtractionDlg *> editDialogs() const;

    QAction *showCurrentAction() const { return m_showCurrentAction; }
    QAction *regenerateAction() const { return m_regenerateAction; }
    QMenu *contextMenu() const { return m_contextMenu; }

signals:
    void shown();
    void editFinished();

public slots:
    void showContextMenus(const QPoint &pos);
    void showCurrent3DViewer();
    void refresh();
    void editSelected();
    void updateActionFlags();

private slots:
    void dispatchDoubleClick(QTreeWidgetItem *item, int column);
    void regenerateTb();
    void updateTreeAfterNewPdnEdit();
    void updateTreeAfterPdnEdit();
    void updateTreeAfterNewSigEdit();
    void updateTreeAfterSigEdit();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    SharedAnalyzerDataP state() const;
    QTreeWidgetItem *rootOf(int itemType) const;
    // The analysis of an item of type 2 or 5, or null.
    std::shared_ptr<ExtractionBase> analysisOf(const QTreeWidgetItem *item) const;
    // The one selected item, or null after a debug line when the selection holds another number of items.
    QTreeWidgetItem *onlySelectedItem() const;
    // The selected items of type 2 and 5, in selection order.
    QList<QTreeWidgetItem *> selectedAnalysisItems() const;
    QTreeWidgetItem *newAnalysisItem(int type, const ExtractionBase &analysis) const;
    QIcon bullet(bool succeeded) const;
    void openNewAnalysis(bool pdn);
    // Shows a new edit dialog and keeps it among the open ones until it finishes.
    void openEditDialog(ExtractionDlg *dialog, void (AnalysisTreeWidget::*onFinished)());
    // After an edit dialog: the item of an analysis the dialog changed gets the grey bullet; a new analysis
    // the dialog did not change goes again.
    void finishEdit(ExtractionDlg *dialog, bool pdn, bool newAnalysis);

    AnalyzerDataManager *m_dataManager;
    QTreeWidgetItem *m_signalPathRoot = nullptr;
    QTreeWidgetItem *m_pdnRoot = nullptr;
    QMenu *m_contextMenu;
    QAction *m_showCurrentAction;
    QAction *m_regenerateAction;
    QList<QPointer<ExtractionDlg>> m_editDialogs; // open, in the order they were opened
};

} // namespace brisel

/*
 * Shows the analyses of the analyzer state held by the data manager as a tree with two roots, and
 * turns menu actions, double clicks and edit dialogs into changes of that state. refresh()
 * rebuilds every item from the state's pdnExts and signalPathExts lists, so an item's row under
 * its root equals its list index. analysisOf() relies on that mapping, and every operation that
 * adds, copies or deletes analyses either rebuilds the tree or inserts an item at the matching
 * row. Edit dialogs do not block: openEditDialog() tracks them in m_editDialogs and routes their
 * finished signal through one of four slots into finishEdit(), which brings the state and the tree
 * up to date. Selection changes drive updateActionFlags(), which enables the actions added to the
 * widget according to their object names.
 */
#include "analysistreewidget.h"

#include "analyzer/analyzerctrl.h"
#include "analyzer/analyzertexts.h"
#include "analyzer/pdnextdlg.h"
#include "analyzer/renamedlg.h"
#include "analyzer/signalpathextdlg.h"
#include "host/hostcommands.h"
#include "model/analyzerdata.h"
#include "model/analyzerdatamanager.h"
#include "model/design.h"
#include "model/pdnext.h"
#include "model/signalpathext.h"
#include "sim/simcircuitpdn.h"
#include "sim/simcircuitsignalpath.h"
#include "widgets/disabledpixmap.h"

#include <QDebug>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>

namespace brisel {

namespace {

// The placeholder child kept last under each root; double-clicking it starts a new analysis of
// that root's kind.
const QString NewItemText = QStringLiteral("<new...>");
// With the cell name these form default analysis names: for example, cell "amp" gives
// "amp_line_analysis" or "amp_pdn_analysis", which uniqueExtractionName() then adjusts.
const QString LineAnalysisWord = QStringLiteral("line_analysis");
const QString PdnAnalysisWord = QStringLiteral("pdn_analysis");

// True only for items that stand for an analysis, and not for the roots or the "<new...>"
// placeholders; a null item counts as false.
bool isAnalysis(const QTreeWidgetItem *item)
{
    return item
        && (item->type() == AnalysisTreeWidget::SignalPathItem || item->type() == AnalysisTreeWidget::PdnItem);
}

} // namespace

AnalysisTreeWidget::AnalysisTreeWidget(AnalyzerDataManager *dataManager, QWidget *parent)
    : QTreeWidget(parent)
    , m_dataManager(dataManager)
    , m_contextMenu(new QMenu(this))
    , m_showCurrentAction(new QAction(QIcon(QStringLiteral(":/CommonUi/threeDEMPostproc16")),
                                      tr("Show Current Distribution"), this))
    , m_regenerateAction(
          new QAction(QIcon(QStringLiteral(":/CommonUi/itemSchematic24")), tr("Regenerate Test Bench"), this))
{
    setObjectName(QStringLiteral("analysisTree"));
    m_contextMenu->setObjectName(QStringLiteral("analysisTreeMenu"));
    m_showCurrentAction->setObjectName(QStringLiteral("actionShowCurrent"));
    m_regenerateAction->setObjectName(QStringLiteral("actionRegenerateTb"));
    setHeaderHidden(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setSelectionMode(QAbstractItemView::ExtendedSelection);

    // A reset of the manager replaces the whole state, so the tree is rebuilt rather than patched.
    connect(m_dataManager, &AnalyzerDataManager::reseted, this, &AnalysisTreeWidget::refresh);
    connect(m_showCurrentAction, &QAction::triggered, this, &AnalysisTreeWidget::showCurrent3DViewer);
    connect(m_regenerateAction, &QAction::triggered, this, &AnalysisTreeWidget::regenerateTb);
    connect(this, &QWidget::customContextMenuRequested, this, &AnalysisTreeWidget::showContextMenus);
    connect(this, &QTreeWidget::itemDoubleClicked, this, &AnalysisTreeWidget::dispatchDoubleClick);
    connect(this, &QTreeWidget::itemSelectionChanged, this, &AnalysisTreeWidget::updateActionFlags);
    // Builds the two roots at once, so they exist even before any state is loaded.
    refresh();
}

AnalysisTreeWidget::~AnalysisTreeWidget() = default;

SharedAnalyzerDataP AnalysisTreeWidget::state() const
{
    // Null whenever the manager reports no valid state; callers check for null before touching the
    // lists.
    return m_dataManager->isValid() ? m_dataManager->sharedState() : SharedAnalyzerDataP();
}

QTreeWidgetItem *AnalysisTreeWidget::rootOf(int itemType) const
{
    // PDN root, placeholder and item types map to the PDN root; every other type, including
    // unknown ones, maps to the signal path root.
    return itemType == PdnItem || itemType == PdnRootItem || itemType == NewPdnItem ? m_pdnRoot : m_signalPathRoot;
}

// Uses the item's row under its root as the index into the matching list. Example: with three PDN
// analyses the items sit in rows 0 to 2, and any row at or past the list's size yields null
// instead of an out-of-range access.
std::shared_ptr<ExtractionBase> AnalysisTreeWidget::analysisOf(const QTreeWidgetItem *item) const
{
    const SharedAnalyzerDataP data = state();
    if (!data || !isAnalysis(item) || !item->parent())
        return nullptr;
    // indexOfChild() takes a non-const pointer, so the cast is needed here; the item is only read.
    const int index = item->parent()->indexOfChild(const_cast<QTreeWidgetItem *>(item));
    if (item->type() == SignalPathItem)
        return index < data->signalPathExts.size() ? data->signalPathExts.at(index) : nullptr;
    return index < data->pdnExts.size() ? data->pdnExts.at(index) : nullptr;
}

QList<QTreeWidgetItem *> AnalysisTreeWidget::selectedAnalysisItems() const
{
    QList<QTreeWidgetItem *> items = selectedItems();
    // Keeps the order of selectedItems() and drops roots and placeholders.
    items.removeIf([](const QTreeWidgetItem *item) { return !isAnalysis(item); });
    return items;
}

QIcon AnalysisTreeWidget::bullet(bool succeeded) const
{
    // One icon serves both states; an analysis whose success flag is false gets the greyed pixmap
    // of the same bullet.
    const QIcon icon(QStringLiteral(":/CommonUi/green_bullet"));
    return succeeded ? icon : QIcon(disabledPixmap(icon));
}

QTreeWidgetItem *AnalysisTreeWidget::newAnalysisItem(int type, const ExtractionBase &analysis) const
{
    // The item has no parent yet; whoever adds it to a root hands its ownership to the tree.
    auto *item = new QTreeWidgetItem(type);
    item->setText(0, analysis.name());
    item->setIcon(0, bullet(analysis.success()));
    return item;
}

void AnalysisTreeWidget::refresh()
{
    // clear() deletes every item, including the old roots, so both root pointers are replaced
    // before anything else can use them.
    clear();
    // The PDN root is top-level row 0 and the signal path root is row 1.
    m_pdnRoot = new QTreeWidgetItem(QStringList{tr("PDN")}, PdnRootItem);
    insertTopLevelItem(0, m_pdnRoot);
    m_signalPathRoot = new QTreeWidgetItem(QStringList{tr("Signal Path")}, SignalPathRootItem);
    insertTopLevelItem(1, m_signalPathRoot);
    const SharedAnalyzerDataP data = state();
    // Without a state the roots stay childless, with no placeholders either, so there is nothing
    // to double-click to start an analysis.
    if (!data)
        return;
    for (const SharedPdnExtP &pdn : std::as_const(data->pdnExts))
        m_pdnRoot->addChild(newAnalysisItem(PdnItem, *pdn));
    // The placeholder is added after the analyses so that rows 0 to n-1 still match the list
    // indexes.
    m_pdnRoot->addChild(new QTreeWidgetItem(QStringList{NewItemText}, NewPdnItem));
    for (const SharedSignalPathExtP &line : std::as_const(data->signalPathExts))
        m_signalPathRoot->addChild(newAnalysisItem(SignalPathItem, *line));
    m_signalPathRoot->addChild(new QTreeWidgetItem(QStringList{NewItemText}, NewSignalPathItem));
    expandAll();
}

void AnalysisTreeWidget::updateActionFlags()
{
    // The actions are told apart by object name; any action whose name is not listed below stays
    // disabled after this first pass.
    const QList<QAction *> carried = actions();
    for (QAction *action : carried)
        action->setEnabled(false);
    m_showCurrentAction->setEnabled(false);
    m_regenerateAction->setEnabled(false);
    // Only analysis items count, so a selection of only roots or placeholders leaves everything
    // disabled.
    const QList<QTreeWidgetItem *> items = selectedAnalysisItems();
    if (items.isEmpty())
        return;
    const bool one = items.size() == 1;
    // single is set only when exactly one analysis is selected; with two selected it stays null,
    // so Data Display and Show Current stay off.
    const std::shared_ptr<ExtractionBase> single = one ? analysisOf(items.first()) : nullptr;
    const bool succeeded = single && single->success();
    for (QAction *action : carried) {
        const QString name = action->objectName();
        // Edit, Schematic, Copy and Rename need exactly one analysis, Delete and Run take any
        // number, and Data Display needs a single analysis whose last run succeeded.
        if (name == QLatin1String("actionEdit") || name == QLatin1String("actionSchematic")
            || name == QLatin1String("actionCopy") || name == QLatin1String("actionRename"))
            action->setEnabled(one);
        else if (name == QLatin1String("actionDelete") || name == QLatin1String("actionRun"))
            action->setEnabled(true);
        else if (name == QLatin1String("actionData_Display"))
            action->setEnabled(succeeded);
    }
    // The dynamic_cast picks out PDN analyses; for a signal path, pdn is null and the action stays
    // off.
    const auto *pdn = dynamic_cast<const PdnExt *>(single.get());
    m_showCurrentAction->setEnabled(pdn && pdn->success() && pdn->calcCurrent());
    // Regenerate needs exactly one analysis item, of either kind.
    m_regenerateAction->setEnabled(one);
}

void AnalysisTreeWidget::showContextMenus(const QPoint &pos)
{
    QTreeWidgetItem *item = itemAt(pos);
    // The menu is cleared before the item check, so a right click on empty space or on a root
    // never shows old entries; the menu only opens over an analysis item.
    m_contextMenu->clear();
    if (!isAnalysis(item))
        return;
    // Keeps the order of actions(); separators follow Run and Schematic to split the menu into
    // groups.
    for (QAction *action : actions()) {
        m_contextMenu->addAction(action);
        if (action->objectName() == QLatin1String("actionRun")
            || action->objectName() == QLatin1String("actionSchematic"))
            m_contextMenu->addSeparator();
    }
    m_contextMenu->addAction(m_showCurrentAction);
    m_contextMenu->addAction(m_regenerateAction);
    // pos is relative to the viewport, hence the mapping through viewport(); exec() blocks until
    // the menu closes.
    m_contextMenu->exec(viewport()->mapToGlobal(pos));
}

void AnalysisTreeWidget::dispatchDoubleClick(QTreeWidgetItem *item, int column)
{
    Q_UNUSED(column)
    if (!item)
        return;
    // Roots fall through to default and do nothing.
    switch (item->type()) {
    case SignalPathItem:
    case PdnItem:
        // editSelected() acts on the current selection, not on the clicked item, and does nothing
        // unless exactly one item is selected.
        editSelected();
        break;
    case NewSignalPathItem:
        newSignalPathAnalysis();
        break;
    case NewPdnItem:
        newPdnAnalysis();
        break;
    default:
        break;
    }
}

QTreeWidgetItem *AnalysisTreeWidget::onlySelectedItem() const
{
    // Counts every selected item, roots and placeholders included, unlike selectedAnalysisItems().
    const QList<QTreeWidgetItem *> items = selectedItems();
    if (items.size() == 1)
        return items.first();
    qDebug() << "number of item selected should be 1";
    return nullptr;
}

void AnalysisTreeWidget::editSelected()
{
    QTreeWidgetItem *item = onlySelectedItem();
    if (!item)
        return;
    const SharedAnalyzerDataP data = state();
    // A lone selected root or placeholder, for example through the Edit action, gets this warning
    // instead of a dialog.
    if (!isAnalysis(item)) {
        QMessageBox::warning(this, QString(), tr("Not implemented yet"), QMessageBox::Ok);
        return;
    }
    // Stops quietly when the item's row has no analysis in the current state.
    if (!data || !analysisOf(item))
        return;
    const int index = item->parent()->indexOfChild(item);
    // The dialog gets the shared state and the index, not the analysis itself; finishEdit() later
    // reads the index back from the dialog.
    if (item->type() == SignalPathItem)
        openEditDialog(new SignalPathExtDlg(data, index, this), &AnalysisTreeWidget::updateTreeAfterSigEdit);
    else
        openEditDialog(new PdnExtDlg(data, index, this), &AnalysisTreeWidget::updateTreeAfterPdnEdit);
}

void AnalysisTreeWidget::openEditDialog(ExtractionDlg *dialog, void (AnalysisTreeWidget::*onFinished)())
{
    // The QPointer entry turns null once the dialog is deleted, so later lookups skip it; the
    // finished slot removes the entry.
    m_editDialogs.append(dialog);
    connect(dialog, &QDialog::finished, this, onFinished);
    // show() rather than exec(): it returns at once, so several edit dialogs can be open together.
    dialog->show();
}

void AnalysisTreeWidget::newSignalPathAnalysis()
{
    openNewAnalysis(false);
}

void AnalysisTreeWidget::newPdnAnalysis()
{
    openNewAnalysis(true);
}

void AnalysisTreeWidget::openNewAnalysis(bool pdn)
{
    const SharedAnalyzerDataP data = state();
    // Refuses without a cell, because both the default name and the pin groups come from it.
    if (!data || !data->design || !data->design->cell) {
        qDebug() << "No design in the analyzer state: no analysis can be made";
        return;
    }
    const QString cell = AnalyzerCtrl::cellName(data.get());
    const QString name =
        data->uniqueExtractionName(QStringLiteral("%1_%2").arg(cell, pdn ? PdnAnalysisWord : LineAnalysisWord));
    // Pin groups are fetched from the host for the EM cell under the "emModel" view and seed the
    // new analysis.
    const QList<QStringList> groups = Brisel_circuit_getGroupedPinInfo(
        AnalyzerCtrl::libraryName(data.get()), cell, AnalyzerCtrl::emCellName(data.get()), QStringLiteral("emModel"));
    if (pdn) {
        // The analysis is appended to the state before its dialog opens, because the dialog
        // addresses it by index; with two PDN analyses the new one gets index 2. The tree gets no
        // item until finishEdit() sees that the dialog applied, and an analysis that was never
        // applied is removed again.
        const int index = int(data->pdnExts.size());
        data->pdnExts.insert(index, std::make_shared<PdnExt>(name, *data->design->cell, groups));
        openEditDialog(new PdnExtDlg(data, index, this), &AnalysisTreeWidget::updateTreeAfterNewPdnEdit);
    } else {
        const int index = int(data->signalPathExts.size());
        data->signalPathExts.insert(index, std::make_shared<SignalPathExt>(name, *data->design->cell, groups));
        openEditDialog(new SignalPathExtDlg(data, index, this), &AnalysisTreeWidget::updateTreeAfterNewSigEdit);
    }
}

void AnalysisTreeWidget::updateTreeAfterSigEdit()
{
    // sender() is the dialog whose finished signal fired; the cast yields null if it is not an
    // ExtractionDlg, and finishEdit() handles null.
    finishEdit(qobject_cast<ExtractionDlg *>(sender()), false, false);
}

void AnalysisTreeWidget::updateTreeAfterPdnEdit()
{
    finishEdit(qobject_cast<ExtractionDlg *>(sender()), true, false);
}

void AnalysisTreeWidget::updateTreeAfterNewSigEdit()
{
    finishEdit(qobject_cast<ExtractionDlg *>(sender()), false, true);
}

void AnalysisTreeWidget::updateTreeAfterNewPdnEdit()
{
    finishEdit(qobject_cast<ExtractionDlg *>(sender()), true, true);
}

void AnalysisTreeWidget::finishEdit(ExtractionDlg *dialog, bool pdn, bool newAnalysis)
{
    // Removes this dialog along with any entries whose dialog has already been deleted.
    m_editDialogs.removeIf([dialog](const QPointer<ExtractionDlg> &open) { return !open || open == dialog; });
    // The dialog's own state: the analyzer may have dropped it while the dialog was open, and then the
    // tree shows another state, which this dialog must not touch.
    const SharedAnalyzerDataP data = dialog ? dialog->analyzerData() : SharedAnalyzerDataP();
    if (data) {
        const int index = dialog->index();
        const int count = int(pdn ? data->pdnExts.size() : data->signalPathExts.size());
        const bool shown = data == state();
        QTreeWidgetItem *root = pdn ? m_pdnRoot : m_signalPathRoot;
        // The list may have shrunk while the dialog was open, for example through a delete; index
        // 3 with only 3 analyses left touches nothing.
        if (index >= 0 && index < count) {
            if (!dialog->changed()) {
                // A new analysis that was never applied is removed from the dialog's own state,
                // even when that state is no longer shown.
                if (newAnalysis) {
                    if (pdn)
                        data->pdnExts.removeAt(index);
                    else
                        data->signalPathExts.removeAt(index);
                }
            } else if (shown && newAnalysis) {
                const ExtractionBase &analysis =
                    pdn ? static_cast<const ExtractionBase &>(*data->pdnExts.at(index)) : *data->signalPathExts.at(index);
                root->insertChild(index, newAnalysisItem(pdn ? PdnItem : SignalPathItem, analysis));
            } else if (shown) {
                if (QTreeWidgetItem *item = root->child(index))
                    item->setIcon(0, bullet(false));
            }
        }
    }
    // Emitted for every finished dialog, whether or not anything changed.
    emit editFinished();
}

void AnalysisTreeWidget::renameSelected()
{
    QTreeWidgetItem *item = onlySelectedItem();
    if (!item)
        return;
    // A non-null analysis implies a non-null state, so the state() call below can be dereferenced.
    const std::shared_ptr<ExtractionBase> analysis = analysisOf(item);
    if (!analysis)
        return;
    RenameDlg dialog(analysis->name(), state()->extractionNames(), false, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    analysis->setName(dialog.newName());
    // Only the item's text is updated; no rebuild is needed because the row does not move.
    item->setText(0, analysis->name());
}

void AnalysisTreeWidget::copySelected()
{
    const QList<QTreeWidgetItem *> items = selectedAnalysisItems();
    const SharedAnalyzerDataP data = state();
    // Copies only when exactly one analysis item is selected.
    const std::shared_ptr<ExtractionBase> analysis = items.size() == 1 ? analysisOf(items.first()) : nullptr;
    if (!data || !analysis)
        return;
    const bool pdn = items.first()->type() == PdnItem;
    const QString prefix =
        QStringLiteral("%1_%2").arg(AnalyzerCtrl::cellName(data.get()), pdn ? PdnAnalysisWord : LineAnalysisWord);
    // Example: with cell "amp", copying "amp_pdn_analysis_2" proposes
    // uniqueExtractionName("amp_pdn_analysis"), while copying "supply" proposes "supply_copy".
    const QString proposed = analysis->name().startsWith(prefix) ? data->uniqueExtractionName(prefix)
                                                                 : QStringLiteral("%1_copy").arg(analysis->name());
    RenameDlg dialog(proposed, data->extractionNames(), true, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (pdn) {
        // The concrete copy constructor is used; the static cast holds because the item type
        // decides the list the analysis came from.
        auto copy = std::make_shared<PdnExt>(*std::static_pointer_cast<PdnExt>(analysis));
        copy->setName(dialog.newName());
        // The copy has never run, so its bullet starts grey whatever the source's state.
        copy->setSuccess(false);
        data->pdnExts.append(copy);
    } else {
        auto copy = std::make_shared<SignalPathExt>(*std::static_pointer_cast<SignalPathExt>(analysis));
        copy->setName(dialog.newName());
        copy->setSuccess(false);
        data->signalPathExts.append(copy);
    }
    // The copy was appended at the end of its list; rebuilding places its item at the matching
    // row.
    refresh();
}

void AnalysisTreeWidget::deleteSelected()
{
    const SharedAnalyzerDataP data = state();
    QStringList names;
    // Names come only from selected items that still map to an analysis; roots, placeholders and
    // stale rows add nothing, and an empty list ends here without asking.
    for (const QTreeWidgetItem *item : selectedAnalysisItems()) {
        if (const std::shared_ptr<ExtractionBase> analysis = analysisOf(item))
            names.append(analysis->name());
    }
    if (!data || names.isEmpty())
        return;
    if (QMessageBox::question(this, analyzerTitle(), tr("Are you sure to delete?"),
                              QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok)
        != QMessageBox::Ok)
        return;
    // The selection may mix kinds, so both lists are given the same names.
    data->removeSignalPathExts(names);
    data->removePdnExts(names);
    refresh();
}

void AnalysisTreeWidget::openSchematic()
{
    const QList<QTreeWidgetItem *> items = selectedItems();
    const SharedAnalyzerDataP data = state();
    if (items.size() != 1 || !isAnalysis(items.first()) || !data)
        return;
    const QTreeWidgetItem *item = items.first();
    // The test-bench schematic is named after the analysis as "library:analysis:schematic".
    const QString schematic = QStringLiteral("%1:%2:%3").arg(AnalyzerCtrl::libraryName(data.get()), item->text(0),
                                                              QStringLiteral("schematic"));
    // An existing design is brought forward; otherwise the test bench is created for the
    // analysis's kind.
    if (Brisel_designExist(schematic)) {
        Brisel_bringDesignToCurrent(schematic);
    } else if (item->type() == SignalPathItem) {
        SimCircuitSignalPath(data, item->text(0)).createTestBench(true);
    } else {
        SimCircuitPdn(data, item->text(0)).createTestBench(true);
    }
}

void AnalysisTreeWidget::openDataDisplay()
{
    const QList<QTreeWidgetItem *> items = selectedAnalysisItems();
    // More than one selected analysis does nothing; none opens the data display with empty
    // arguments.
    if (items.size() > 1)
        return;
    if (items.isEmpty()) {
        Brisel_openDataDisplay(QString(), QString(), QStringList());
        return;
    }
    const QString name = items.first()->text(0);
    // An existing display is opened as it is; otherwise the host makes one for the analysis's dataset.
    const QString display = QStringLiteral("%1/%2.dds").arg(host_workspace_directory(), name);
    Brisel_openDataDisplay(name, QFileInfo::exists(display) ? QString() : name, QStringList());
}

void AnalysisTreeWidget::showCurrent3DViewer()
{
    // Uses only the first selected item, which must map to a PDN analysis.
    const QList<QTreeWidgetItem *> items = selectedItems();
    if (items.isEmpty()) {
        qDebug() << "No items are selected";
        return;
    }
    const SharedAnalyzerDataP data = state();
    const std::shared_ptr<ExtractionBase> analysis = analysisOf(items.first());
    if (!data || !dynamic_cast<const PdnExt *>(analysis.get())) {
        qDebug() << "Failed to get pdn object";
        return;
    }
    const QString library = AnalyzerCtrl::libraryName(data.get());
    const QString testBench = QStringLiteral("%1:%2:%3").arg(library, analysis->name(), QStringLiteral("schematic"));
    const QString emLayout =
        QStringLiteral("%1:%2:%3").arg(library, AnalyzerCtrl::emCellName(data.get()), QStringLiteral("layout"));
    // The weighted-solution directory is looked up from the test bench, the schematic view name
    // and the EM layout, then handed to the 3D viewer.
    const QString directory =
        Brisel_circuit_getWeightedSolutionWorkDir(testBench, data->lcvName(QStringLiteral("schematic")), emLayout);
    if (!Brisel_visualize_show3DViewer(directory, 1, QStringLiteral("proj")))
        QMessageBox::critical(this, analyzerTitle(), tr("Failed to open 3D visualizer"), QMessageBox::Ok);
}

void AnalysisTreeWidget::regenerateTb()
{
    const QList<QTreeWidgetItem *> items = selectedItems();
    const SharedAnalyzerDataP data = state();
    if (items.size() != 1 || !data)
        return;
    const QTreeWidgetItem *item = items.first();
    // Unlike openSchematic(), this always creates the test bench, even when the schematic already
    // exists; roots and placeholders do nothing.
    if (item->type() == SignalPathItem)
        SimCircuitSignalPath(data, item->text(0)).createTestBench(true);
    else if (item->type() == PdnItem)
        SimCircuitPdn(data, item->text(0)).createTestBench(true);
}

QList<SimBase *> AnalysisTreeWidget::selectionRunners() const
{
    QList<SimBase *> runners;
    const QList<QTreeWidgetItem *> items = selectedItems();
    if (items.isEmpty()) {
        qDebug() << "No items are selected";
        return runners;
    }
    const SharedAnalyzerDataP data = state();
    if (!data)
        return runners;
    // Each runner is allocated with new and owned by the caller. Signal path runners are made from
    // the item text, PDN runners only when the row still maps to an analysis, and other items are
    // skipped.
    for (const QTreeWidgetItem *item : items) {
        if (item->type() == SignalPathItem) {
            runners.append(new SimCircuitSignalPath(data, item->text(0)));
        } else if (item->type() == PdnItem) {
            if (const std::shared_ptr<ExtractionBase> pdn = analysisOf(item))
                runners.append(new SimCircuitPdn(data, pdn->name()));
        }
    }
    return runners;
}

QList<ExtractionDlg *> AnalysisTreeWidget::editDialogs() const
{
    // Tracked rather than looked up among the children: a closed dialog stays a child until it is deleted.
    QList<ExtractionDlg *> dialogs;
    // The outer loop over names puts the PDN dialogs first and then the signal path ones, each
    // group in the order it was opened.
    for (const QString &name : {PdnEditDlgName, SignalPathEditDlgName}) {
        for (const QPointer<ExtractionDlg> &dialog : m_editDialogs) {
            if (dialog && dialog->objectName() == name)
                dialogs.append(dialog);
        }
    }
    return dialogs;
}

void AnalysisTreeWidget::closeEditDialogs()
{
    // reject() rather than close(): a hidden dialog ignores close() and would not say that it finished.
    for (ExtractionDlg *dialog : editDialogs())
        dialog->reject();
}

void AnalysisTreeWidget::showEvent(QShowEvent *event)
{
    QTreeWidget::showEvent(event);
    const QList<ExtractionDlg *> dialogs = editDialogs();
    // With no dialog open, shown() is emitted; otherwise the first tracked dialog, a PDN one if
    // any, is shown again and shown() is not emitted.
    if (dialogs.isEmpty())
        emit shown();
    else
        dialogs.first()->show();
}

void AnalysisTreeWidget::hideEvent(QHideEvent *event)
{
    QTreeWidget::hideEvent(event);
    // Mirrors showEvent(): it hides the same first dialog that showEvent() would show.
    const QList<ExtractionDlg *> dialogs = editDialogs();
    if (!dialogs.isEmpty())
        dialogs.first()->hide();
}

} // namespace brisel

/*
 * Runs the analyzer window. The constructor builds the Analysis tab around the tree, creates the
 * batch controller, wires the menu actions and controller signals to slots, and then locks the
 * window until a state is loaded. Loading, saving and closing go through the data manager. Before
 * the state is replaced or cleared, stopBatchForNewState runs first, then the tree's edit dialogs
 * close, then settleUnsavedChanges asks about unsaved work. Slots that change or save the state
 * end with updateDirtyFlag, which reads the manager's modified flag back into m_dirty and the
 * title. The controller's signals feed the log dock, the status dock and the tree.
 */
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "analyzer/analysistreewidget.h"
#include "analyzer/analyzertexts.h"
#include "host/hostcommands.h"
#include "model/analyzerdata.h"
#include "sim/simbase.h"
#include "sim/simcontroller.h"
#include "widgets/oaviewselector.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QMessageBox>
#include <QVBoxLayout>

namespace brisel {

namespace {

// The background of a status row's state: running, finished, failed; anything else white.
QColor statusColour(int state)
{
    switch (state) {
    case SimRunning:
        return QColor(0x7f, 0xb2, 0xff); // blue
    case SimFinished:
        return QColor(0x8f, 0xdc, 0x8f); // green
    case SimError:
        return QColor(0xff, 0x8a, 0x80); // red
    default:
        return Qt::white;
    }
}

} // namespace

// Order matters here: makeConnections uses both m_analysisTree and m_simController, so the tab and
// the controller must exist first. The lock comes last so that it overrides the action flags the
// tree has just set.
MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , m_ui(std::make_unique<Ui::MainWindow>())
{
    setObjectName(QStringLiteral("VevuAnalyzer"));
    m_ui->setupUi(this);
    // Both docks start hidden; runSimulation or the View actions show them.
    m_ui->dockWidgetSimLog->hide();
    m_ui->simStatus_dockWidget->hide();
    setupAnalysisTab();
    // Parented to the window, so Qt deletes it with the window; the destructor still clears it
    // first.
    m_simController = new SimController(this);
    m_simController->setObjectName(QStringLiteral("simController"));
    makeConnections();

    for (QAction *action : {m_ui->actionEdit, m_ui->actionCopy, m_ui->actionRename, m_ui->actionDelete,
                            m_ui->actionRun, m_ui->actionData_Display, m_ui->actionSchematic, m_ui->actionLayout})
        m_analysisTree->addAction(action);
    // Gives the tree the first say over the flags of the actions it now carries.
    m_analysisTree->updateActionFlags();

    setMainWindowLock(true);
    // Stays until a load succeeds and stateTitle replaces it.
    setWindowTitle(QStringLiteral("%1 (%2)").arg(analyzerTitle(), tr("No xml file is loaded")));
}

MainWindow::~MainWindow()
{
    // The runners poll with timers of their own and write into the state: they go before the state.
    m_simController->clear();
}

void MainWindow::setupAnalysisTab()
{
    // QTabWidget::clear removes pages without deleting them, so the placeholder is deleted here,
    // and its pointer is nulled so nothing reaches the freed widget.
    m_ui->mainTab->clear(); // drops the form's placeholder page
    delete m_ui->dummy;
    m_ui->dummy = nullptr;
    // Has no parent until addTab reparents it into the tab widget.
    m_analysisPage = new QWidget;
    m_analysisPage->setObjectName(QStringLiteral("analysisPage"));
    auto *layout = new QVBoxLayout(m_analysisPage);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_analysisTree = new AnalysisTreeWidget(&m_dataManager, m_analysisPage);
    layout->addWidget(m_analysisTree);
    m_ui->mainTab->addTab(m_analysisPage, tr("Analysis"));
}

void MainWindow::makeConnections()
{
    // Each message line from the runners is appended to the log dock.
    connect(m_simController, &SimController::readyReadMessage, m_ui->textEditSimLog, &QTextEdit::append);
    connect(m_simController, &SimController::readyStatusUpdate, this, &MainWindow::updateSimStatus);
    // When a batch ends, three slots run: the tree shows the runners' results, the window comes to
    // the front and the title is marked dirty.
    connect(m_simController, &SimController::finished, m_analysisTree, &AnalysisTreeWidget::refresh);
    connect(m_simController, &SimController::finished, this, &MainWindow::bringToTop);
    // The runners have written their outcome into the analyses: an unsaved change.
    connect(m_simController, &SimController::finished, this, &MainWindow::updateDirtyFlag);
    connect(m_analysisTree, &AnalysisTreeWidget::editFinished, this, &MainWindow::updateDirtyFlag);

    // Connects triggered to a slot that takes no argument, which drops the checked flag. Slots
    // that need the flag or return a value have a different type, so they are connected directly.
    const auto onTrigger = [this](QAction *action, void (MainWindow::*slot)()) {
        connect(action, &QAction::triggered, this, slot);
    };
    onTrigger(m_ui->actionEdit, &MainWindow::editItem);
    onTrigger(m_ui->actionRename, &MainWindow::renameItem);
    onTrigger(m_ui->actionRun, &MainWindow::runSimulation);
    onTrigger(m_ui->actionStop, &MainWindow::stopSimulation);
    onTrigger(m_ui->actionOpen, &MainWindow::openXmlDlg);
    onTrigger(m_ui->actionSave_as, &MainWindow::saveXmlDlg);
    // exitMainWindow returns bool, so its type does not fit onTrigger's slot parameter.
    connect(m_ui->actionExit, &QAction::triggered, this, &MainWindow::exitMainWindow);
    onTrigger(m_ui->actionOpen_Help_Document, &MainWindow::openHelp);
    onTrigger(m_ui->actionCopy, &MainWindow::copyObject);
    onTrigger(m_ui->actionSchematic, &MainWindow::openSchematic);
    onTrigger(m_ui->actionData_Display, &MainWindow::openDataDisplay);
    onTrigger(m_ui->action3D_visualizer, &MainWindow::show3DViewer);
    // Connected directly so that the action's checked state reaches showSimLog as its argument.
    connect(m_ui->actionSimulation_log, &QAction::triggered, this, &MainWindow::showSimLog);
    onTrigger(m_ui->actionExpand_tree, &MainWindow::expandTree);
    onTrigger(m_ui->actionCollapse_tree, &MainWindow::collapseTree);
    // Like the log action, the checked state is the argument.
    connect(m_ui->actionSimulation_status, &QAction::triggered, this, &MainWindow::showSimStatus);
    onTrigger(m_ui->actionNewSignalLine, &MainWindow::createNewSignalLineAnalysis);
    onTrigger(m_ui->actionNewPdn, &MainWindow::createNewPdnAnalysis);
    onTrigger(m_ui->actionLayout, &MainWindow::openLayout);
    onTrigger(m_ui->actionSave, &MainWindow::saveXml);
    onTrigger(m_ui->actionDelete, &MainWindow::deleteObject);
    onTrigger(m_ui->actionEmModel, &MainWindow::openEmModel);

    // qOverload picks the bool overload out of the two setMainWindowLock slots.
    connect(&m_dataManager, &AnalyzerDataManager::reseted, this,
            qOverload<bool>(&MainWindow::setMainWindowLock));
    // The tab index is ignored; only the lock decides whether the tree may refresh the flags.
    connect(m_ui->mainTab, &QTabWidget::currentChanged, this, &MainWindow::updateActionFlags);
}

QString MainWindow::stateTitle() const
{
    // For example, a state whose cell is C gives "<analyzer title> (C)"; updateDirtyFlag may add "
    // *".
    return QStringLiteral("%1 (%2)").arg(analyzerTitle(), cellName(m_dataManager.state()));
}

void MainWindow::setActionsEnabled(bool enabled)
{
    // Only the actions parented directly to the window are touched; deeper children keep their
    // state.
    for (QAction *action : findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly))
        action->setEnabled(enabled);
}

// Open stays enabled even when locked, so a state can always be loaded. On unlock, the blanket
// enable is narrowed again by the tree's updateActionFlags.
void MainWindow::setMainWindowLock(bool locked)
{
    m_locked = locked;
    m_analysisPage->setEnabled(!locked);
    setActionsEnabled(!locked);
    m_ui->actionOpen->setEnabled(true);
    if (!locked)
        updateActionFlags(m_ui->mainTab->currentIndex());
}

// No-argument overload that unlocks the window.
void MainWindow::setMainWindowLock()
{
    setMainWindowLock(false);
}

void MainWindow::updateActionFlags(int index)
{
    // While locked, the tree must not re-enable actions that the lock has disabled.
    Q_UNUSED(index)
    if (!m_locked)
        m_analysisTree->updateActionFlags();
}

bool MainWindow::stopBatchForNewState()
{
    if (!m_simController->isRunning())
        return true;
    if (QMessageBox::question(this, analyzerTitle(), tr("Simulation is running.\nDo you want to stop it now?"),
                              QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok)
        != QMessageBox::Ok)
        return false;
    // Besides stopping the runners, this drops them, so none of them writes into the state that is
    // about to be replaced.
    m_simController->stopAll();
    m_simController->clear();
    return true;
}

bool MainWindow::settleUnsavedChanges()
{
    // Refreshed first, so the answer reflects the manager now rather than the last slot that ran
    // updateDirtyFlag.
    updateDirtyFlag();
    if (!m_dirty)
        return true;
    // Shown and raised so that the question appears over a visible window.
    show();
    raise();
    switch (QMessageBox::question(this, analyzerTitle(), tr("Do you want to save the changes?"),
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes)) {
    case QMessageBox::Yes:
        saveXml(); // goes on when the save failed too: its message has been shown
        return true;
    case QMessageBox::No:
        return true;
    default:
        // Cancel, or closing the box, keeps the current state and makes the caller stop.
        return false;
    }
}

void MainWindow::changeCurrentDesignTo(const QString &designName)
{
    // With no state loaded, there is nothing to stop or save, so the design loads at once.
    if (!m_dataManager.isEmpty()) {
        if (!stopBatchForNewState())
            return;
        m_analysisTree->closeEditDialogs();
        QMessageBox box(QMessageBox::Question, windowTitle(), tr("Do you want to save setup?"),
                        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
        box.setDefaultButton(QMessageBox::Save);
        const int answer = box.exec();
        if (answer == QMessageBox::Cancel)
            return;
        if (answer == QMessageBox::Save)
            saveXml();
    }
    // When the load fails, the title and dirty flag keep their old values.
    if (m_dataManager.load(designName)) {
        setWindowTitle(stateTitle());
        updateDirtyFlag();
    }
}

void MainWindow::openXml(const QString &xmlFileName, bool openDesign)
{
    // The state the runners and the edit dialogs work on is about to go. The dialogs go as Cancel would before
    // the question about unsaved changes: a new analysis that was never applied is no change to save.
    if (!stopBatchForNewState())
        return;
    m_analysisTree->closeEditDialogs();
    if (!settleUnsavedChanges())
        return;
    // The old state has already been settled, so a failed load only reports and returns.
    if (!m_dataManager.load(xmlFileName)) {
        QMessageBox::critical(this, windowTitle(), tr("Failed to open xml file.\nPlease specify valid xml file."),
                              QMessageBox::Ok);
        return;
    }
    // A freshly loaded state has nothing unsaved.
    m_dirty = false;
    setWindowTitle(stateTitle());
    // Only the file dialog passes true, so only that path brings the state's layout to the host's
    // current design.
    if (openDesign)
        Brisel_bringDesignToCurrent(layoutName(m_dataManager.state()));
    setMainWindowLock(false);
    show();
    raise();
    // Rows from the previous batch belong to the old state.
    m_ui->simStatus_dockWidget->hide();
    m_ui->simStatus_treeWidget->clear();
}

void MainWindow::openXml(const QString &xmlFileName)
{
    // This path does not bring the design forward.
    openXml(xmlFileName, false);
}

void MainWindow::openXmlDlg()
{
    const QString name =
        QFileDialog::getOpenFileName(this, tr("Open Xml"), Brisel_getWorkDirPath(), tr("Xml Files (*.xml)"));
    // An empty name means the dialog was cancelled.
    if (name.isEmpty())
        return;
    openXml(name, true);
    // Re-reads the manager's own flag after openXml has cleared m_dirty.
    updateDirtyFlag();
}

bool MainWindow::exitMainWindow()
{
    // close() runs closeEvent, which may ignore the event; in that case the window stays visible
    // and false is returned.
    close();
    return isHidden();
}

void MainWindow::saveXml()
{
    // The title is refreshed only on success; after a failure it keeps the asterisk.
    if (m_dataManager.save())
        updateDirtyFlag();
    else
        QMessageBox::critical(this, windowTitle(), tr("Failed to save xml file."), QMessageBox::Ok);
}

void MainWindow::saveXmlAs(const QString &xmlFileName)
{
    // Does not refresh the title; saveXmlDlg does that afterwards.
    if (!m_dataManager.saveAs(xmlFileName))
        QMessageBox::critical(this, windowTitle(), tr("Failed to save xml file."), QMessageBox::Ok);
}

void MainWindow::saveXmlDlg()
{
    const QString name =
        QFileDialog::getSaveFileName(this, tr("Save Xml"), Brisel_getWorkDirPath(), tr("Xml Files (*.xml)"));
    if (name.isEmpty())
        return;
    saveXmlAs(name);
    updateDirtyFlag();
}

void MainWindow::runSimulation()
{
    if (m_simController->isRunning()) {
        QMessageBox::warning(this, QString(), tr("Already simulation is running."), QMessageBox::Ok);
        return;
    }
    // False while the window is hidden or another tab is current.
    if (!m_analysisPage->isVisible()) {
        QMessageBox::warning(this, QString(),
                             tr("There are no valid setups selected. Go to Analysis tab and select extraction setups "
                                "which you want to analyze."),
                             QMessageBox::Ok);
        return;
    }
    const QList<SimBase *> runners = m_analysisTree->selectionRunners();
    if (runners.isEmpty()) {
        QMessageBox::warning(this, QString(), tr("There are no valid setups for simulation"), QMessageBox::Ok);
        return;
    }
    // The runners must be handed over before start. The status action is checked together with
    // showing its dock, so the menu and the dock agree.
    m_simController->setSimulations(runners);
    m_ui->actionSimulation_status->setChecked(true);
    m_ui->simStatus_dockWidget->show();
    m_simController->start();
}

void MainWindow::stopSimulation()
{
    // Unlike stopBatchForNewState, this keeps the runners in the controller.
    m_simController->stopAll();
}

void MainWindow::editItem()
{
    // The title is refreshed later, by the tree's editFinished signal.
    m_analysisTree->editSelected();
}

void MainWindow::copyObject()
{
    m_analysisTree->copySelected();
    updateDirtyFlag();
}

void MainWindow::deleteObject()
{
    m_analysisTree->deleteSelected();
    updateDirtyFlag();
}

void MainWindow::renameItem()
{
    m_analysisTree->renameSelected();
    updateDirtyFlag();
}

void MainWindow::openSchematic()
{
    m_analysisTree->openSchematic();
}

void MainWindow::openLayout()
{
}

void MainWindow::openEmModel()
{
    const AnalyzerData *data = m_dataManager.state();
    const QString library = libraryName(data);
    const QString emCell = emCellName(data);
    // An empty list means the em cell has no view to open.
    const QStringList views = Brisel_getViews(library, emCell, 5);
    if (views.isEmpty()) {
        QMessageBox::critical(this, analyzerTitle(), tr("Can't find any emModelView."), QMessageBox::Ok);
        return;
    }
    QString view = views.first();
    // A single view opens directly; with several the user picks one, and cancelling opens nothing.
    if (views.size() > 1) {
        OaViewSelector selector(views, this);
        if (selector.exec() != QDialog::Accepted)
            return;
        view = selector.selectedView();
    }
    host_open_window(library, emCell, view);
}

void MainWindow::openDataDisplay()
{
    if (m_analysisPage->isVisible())
        m_analysisTree->openDataDisplay();
}

void MainWindow::createNewSignalLineAnalysis()
{
    // Switches to the Analysis tab first, so the new analysis appears on the visible page.
    m_ui->mainTab->setCurrentWidget(m_analysisPage);
    m_analysisTree->newSignalPathAnalysis();
}

void MainWindow::createNewPdnAnalysis()
{
    m_ui->mainTab->setCurrentWidget(m_analysisPage);
    m_analysisTree->newPdnAnalysis();
}

void MainWindow::updateSimStatus()
{
    QTreeWidget *status = m_ui->simStatus_treeWidget;
    // The table is rebuilt on every update; row i goes to position i, which keeps the controller's
    // order.
    status->clear();
    const QList<SimStatusRow> rows = m_simController->statusTable();
    for (int i = 0; i < rows.size(); ++i) {
        const SimStatusRow &row = rows.at(i);
        auto *item = new QTreeWidgetItem(QStringList{row.name, row.status, row.description});
        // Only the status column takes the state's colour.
        item->setBackground(1, QBrush(statusColour(row.state)));
        status->insertTopLevelItem(i, item);
    }
    // Analysis names are long and the dock is narrow: whole names, and a scroll bar when needed.
    for (int column = 0; column < status->columnCount(); ++column)
        status->resizeColumnToContents(column);
}

void MainWindow::expandTree()
{
    // Does nothing while the page is hidden.
    if (m_analysisPage->isVisible())
        m_analysisTree->expandAll();
}

void MainWindow::collapseTree()
{
    if (m_analysisPage->isVisible())
        m_analysisTree->collapseAll();
}

void MainWindow::openHelp()
{
    host_post_help(AnalyzerHelpTopic);
}

void MainWindow::bringToTop()
{
    activateWindow();
    raise();
}

void MainWindow::showSimLog(bool show)
{
    // Also sets the checked state, so a direct call keeps the menu in step with the dock.
    m_ui->actionSimulation_log->setChecked(show);
    m_ui->dockWidgetSimLog->setVisible(show);
}

void MainWindow::showSimStatus(bool show)
{
    m_ui->actionSimulation_status->setChecked(show);
    m_ui->simStatus_dockWidget->setVisible(show);
}

void MainWindow::show3DViewer()
{
    const AnalyzerData *data = m_dataManager.state();
    Brisel_visualize_show3DViewerFromEmSetup(
        QStringLiteral("%1:%2:%3").arg(libraryName(data), emCellName(data), QStringLiteral("layout")));
}

void MainWindow::updateDirtyFlag()
{
    // With no valid state, the title is left alone, so the "No xml file is loaded" title survives
    // a close.
    if (!m_dataManager.isValid())
        return;
    m_dirty = m_dataManager.isModified();
    // A modified state's title gets " *" appended, e.g. "<title> (C) *".
    setWindowTitle(m_dirty ? QStringLiteral("%1 *").arg(stateTitle()) : stateTitle());
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (m_simController->isRunning()) {
        if (QMessageBox::question(this, analyzerTitle(), tr("Simulation is running.\nDo you want to stop it now?"),
                                  QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok)
            != QMessageBox::Ok) {
            // Ignoring the event keeps the window open and the batch running.
            event->ignore();
            return;
        }
        // The runners stay until clear below, which runs only after the user has settled the
        // unsaved changes.
        m_simController->stopAll();
    }
    // The edit dialogs go as Cancel would, before the question about unsaved changes: a new analysis that was
    // never applied is no change to save.
    m_analysisTree->closeEditDialogs();
    if (!settleUnsavedChanges()) {
        event->ignore();
        return;
    }
    setWindowTitle(QStringLiteral("%1 (%2)").arg(analyzerTitle(), tr("No xml file is loaded")));
    m_simController->clear();
    // m_dirty is cleared only when the manager closed the state.
    if (m_dataManager.close())
        m_dirty = false;
    m_ui->actionSimulation_status->setChecked(false);
    m_ui->simStatus_dockWidget->hide();
    event->accept();
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The tree is shown and hidden together with the window.
    m_analysisTree->show();
}

void MainWindow::hideEvent(QHideEvent *event)
{
    QMainWindow::hideEvent(event);
    m_analysisTree->hide();
}

} // namespace brisel

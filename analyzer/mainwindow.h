#pragma once

#include "analyzer/analyzerctrl.h"
#include "model/analyzerdatamanager.h"

#include <QMainWindow>

#include <memory>

namespace Ui {
class MainWindow;
}

namespace brisel {

class AnalysisTreeWidget;
class SimController;

// The analyzer's window: loads and saves the analyzer state, shows its analyses in the tree on the
// "Analysis" tab, runs the selected ones as a batch and shows the batch's progress in two docks. It owns
// the state's data manager, the tree and the batch controller. While no state is loaded the window is
// locked: only "Open..." is enabled. Closing it clears the state and hides it; it is never deleted by
// closing.
class MainWindow : public QMainWindow, public AnalyzerCtrl
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    bool isLocked() const { return m_locked; }
    bool isDirty() const { return m_dirty; }
    const AnalyzerDataManager &dataManager() const { return m_dataManager; }
    AnalysisTreeWidget *analysisTree() const { return m_analysisTree; }
    SimController *simController() const { return m_simController; }

private slots:
    void changeCurrentDesignTo(const QString &designName);
    void openXml(const QString &xmlFileName, bool openDesign);
    void openXml(const QString &xmlFileName);
    void openXmlDlg();
    bool exitMainWindow();
    void saveXml();
    void saveXmlAs(const QString &xmlFileName);
    void saveXmlDlg();
    void setMainWindowLock(bool locked);
    void setMainWindowLock();
    void runSimulation();
    void stopSimulation();
    void editItem();
    void copyObject();
    void deleteObject();
    void renameItem();
    void openSchematic();
    void openLayout();
    void openEmModel();
    void openDataDisplay();
    void createNewSignalLineAnalysis();
    void createNewPdnAnalysis();
    void updateSimStatus();
    void expandTree();
    void collapseTree();
    void openHelp();
    void bringToTop();
    void showSimLog(bool show);
    void showSimStatus(bool show);
    void show3DViewer();
    void updateDirtyFlag();
    void updateActionFlags(int index);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    friend class AnalyzerWindowManager;

    void setupAnalysisTab();
    void makeConnections();
    void setActionsEnabled(bool enabled);
    QString stateTitle() const;
    // Before the state is replaced or cleared: a running batch is stopped and its runners dropped, after
    // the user agreed; false when the user keeps it running.
    bool stopBatchForNewState();
    // Unsaved changes are saved or dropped as the user says; false when the user cancels.
    bool settleUnsavedChanges();

    AnalyzerDataManager m_dataManager;
    std::unique_ptr<Ui::MainWindow> m_ui;
    QWidget *m_analysisPage = nullptr;
    AnalysisTreeWidget *m_analysisTree = nullptr;
    SimController *m_simController = nullptr;
    bool m_dirty = false;
    bool m_locked = true;
};

} // namespace brisel

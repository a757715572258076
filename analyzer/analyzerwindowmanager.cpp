/*
 * Keeps one analyzer manager per process in a file-level pointer and carries out the host's open,
 * close, show and hide requests on its window. instance() makes the manager and its window on the
 * first call; existingInstance() only reports the pointer. The destructor deletes the window and
 * clears the pointer.
 */
#include "analyzerwindowmanager.h"

#include "analyzer/mainwindow.h"

#include <QWidget>

namespace brisel {

namespace {

AnalyzerWindowManager *processManager = nullptr;

} // namespace

AnalyzerWindowManager *AnalyzerWindowManager::instance(QWidget *parent)
{
    if (!processManager) {
        processManager = new AnalyzerWindowManager(parent);
        processManager->mainWindow();
    }
    return processManager;
}

AnalyzerWindowManager *AnalyzerWindowManager::existingInstance()
{
    return processManager;
}

AnalyzerWindowManager::AnalyzerWindowManager(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("AnalyzerWindowManager"));
}

AnalyzerWindowManager::~AnalyzerWindowManager()
{
    // The window is top-level rather than a child, so the manager deletes it itself; clearing the
    // pointer lets a later instance() make a new manager.
    delete m_mainWindow;
    if (processManager == this)
        processManager = nullptr;
}

MainWindow *AnalyzerWindowManager::mainWindow()
{
    if (!m_mainWindow)
        m_mainWindow = new MainWindow;
    return m_mainWindow;
}

void AnalyzerWindowManager::openAnalyzer(const QString &stateFileName)
{
    MainWindow *window = mainWindow();
    if (stateFileName.isEmpty()) {
        window->show();
        window->raise();
        return;
    }
    window->openXml(stateFileName, false);
}

bool AnalyzerWindowManager::closeAnalyzer()
{
    MainWindow *window = mainWindow();
    window->close();
    // close() can be refused, so success is judged by whether the window ended up hidden.
    return window->isHidden();
}

void AnalyzerWindowManager::showAnalyzer()
{
    if (!m_wasHidden)
        mainWindow()->show();
}

void AnalyzerWindowManager::hideAnalyzer()
{
    MainWindow *window = mainWindow();
    // Remembers visibility before hiding, so showAnalyzer() brings back only a window that was
    // visible.
    m_wasHidden = window->isHidden();
    window->hide();
}

} // namespace brisel

#pragma once

#include <QObject>
#include <QString>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace brisel {

class MainWindow;

// The one analyzer window of the process, made on first need, and the host's open, close, show and hide
// requests for it. The manager is a child of the host window it was first made for, so it and the
// analyzer window go when that host window goes.
class AnalyzerWindowManager : public QObject
{
    Q_OBJECT

public:
    // The process's manager; the first call makes it as a child of parent, with its window.
    static AnalyzerWindowManager *instance(QWidget *parent);
    // The manager, or null while there is none.
    static AnalyzerWindowManager *existingInstance();
    ~AnalyzerWindowManager() override;

    MainWindow *mainWindow();
    // Empty name: shows and raises the window; otherwise loads the state file, and the window comes up
    // when it loads.
    void openAnalyzer(const QString &stateFileName);
    // Closes the window as its close box does; true when it closed.
    bool closeAnalyzer();
    // Shows the window again if it was visible when hideAnalyzer() last hid it.
    void showAnalyzer();
    void hideAnalyzer();

private:
    explicit AnalyzerWindowManager(QObject *parent);

    MainWindow *m_mainWindow = nullptr; // owned; a top-level window
    bool m_wasHidden = true;
};

} // namespace brisel

#pragma once

#include "model/designtypes.h"

#include <QDialog>
#include <QStringList>

#include <memory>

namespace Ui {
class SignalPathExtDlg;
}

namespace brisel {

class SignalPathExt;

// Edits one signal path analysis of the analyzer state: its number of lines (pairs of input and output
// port terminations) and the wiring of the EM model around them. The editor works on a copy of the
// analysis's circuit until the first Apply; from then on the analysis shares the editor's circuit. Every
// Apply regenerates the analysis's test bench in the host.
//
// Window modal, non-blocking, and deleted when closed; the analysis tree reads index() and changed()
// when finished() comes.
class SignalPathExtDlg : public QDialog
{
    Q_OBJECT

public:
    SignalPathExtDlg(const SharedAnalyzerDataP &data, int index, QWidget *parent = nullptr);
    ~SignalPathExtDlg() override;

    int index() const { return m_index; }
    // True once an Apply has written the analysis (and cleared its success flag).
    bool changed() const { return m_changed; }
    // The state the dialog edits, or null once the analyzer has replaced or closed it.
    SharedAnalyzerDataP analyzerData() const { return m_data.lock(); }
    // The port terminations of the working circuit, in pairs.
    int numberOfLines() const;

private slots:
    void commit();
    void openHelp();
    bool syncUItoData();
    void addLine();
    void removeLine();

private:
    SharedSignalPathExtP analysis() const;
    void updateLines();

    std::unique_ptr<Ui::SignalPathExtDlg> m_ui;
    QStringList m_highlightList;
    WeakAnalyzerDataP m_data;
    int m_index;
    bool m_changed = false;
};

} // namespace brisel

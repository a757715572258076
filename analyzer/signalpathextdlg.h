#pragma once

#include "analyzer/extractiondlg.h"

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
class SignalPathExtDlg : public ExtractionDlg
{
    Q_OBJECT

public:
    SignalPathExtDlg(const SharedAnalyzerDataP &data, int index, QWidget *parent = nullptr);
    ~SignalPathExtDlg() override;

    // The port terminations of the working circuit, in pairs.
    int numberOfLines() const;

private slots:
    bool syncUItoData() override;
    void addLine();
    void removeLine();

private:
    SharedSignalPathExtP analysis() const;
    void updateLines();

    std::unique_ptr<Ui::SignalPathExtDlg> m_ui;
    QStringList m_highlightList;
};

} // namespace brisel

/*
 * An extraction dialog for a signal path analysis that edits a copy of its circuit, where each
 * line is a pair of termination components. Line n is the pair Term_n_in and Term_n_out; the line
 * count is derived from how many such components exist, and updateLines refreshes the count field,
 * the highlight list and the picture after every change. syncUItoData refuses a circuit with setup
 * errors, then writes the name and circuit to the analysis and builds its test bench.
 */
#include "signalpathextdlg.h"
#include "ui_signalpathextdlg.h"

#include "analyzer/analyzertexts.h"
#include "model/analyzerdata.h"
#include "model/circuitconnection.h"
#include "model/circuitconstants.h"
#include "model/enumerations.h"
#include "model/signalpathext.h"
#include "sim/simcircuitsignalpath.h"

#include <QMessageBox>
#include <QPixmap>

namespace brisel {

namespace {

QString inputTermName(int line)
{
    return QStringLiteral("Term_%1_in").arg(line);
}

QString outputTermName(int line)
{
    return QStringLiteral("Term_%1_out").arg(line);
}

} // namespace

SignalPathExtDlg::SignalPathExtDlg(const SharedAnalyzerDataP &data, int index, QWidget *parent)
    : ExtractionDlg(data, index, parent)
    , m_ui(std::make_unique<Ui::SignalPathExtDlg>())
{
    m_ui->setupUi(this);
    setUpDialog(SignalPathEditDlgName, m_ui->ok_pushButton, m_ui->apply_pushButton, m_ui->cancel_pushButton,
                m_ui->help_pushButton);
    // The first pane keeps its size and the second takes any extra space when the dialog grows.
    m_ui->splitter->setStretchFactor(0, 0);
    m_ui->splitter->setStretchFactor(1, 1);

    connect(m_ui->addLine_pushButton, &QPushButton::clicked, this, &SignalPathExtDlg::addLine);
    connect(m_ui->removeLine_pushButton, &QPushButton::clicked, this, &SignalPathExtDlg::removeLine);

    if (const SharedSignalPathExtP extraction = analysis()) {
        // The editor works on a copy: nothing reaches the analysis before Apply.
        const SharedCircuitConnectionP circuit = extraction->circuitConnection();
        m_ui->pinEditor->setCircuitConnection(
            circuit ? std::make_shared<CircuitConnection>(*circuit) : std::make_shared<CircuitConnection>(QString()),
            data->design);
        m_ui->name_lineEdit->setText(extraction->name());
    }
    // Wired pins leave the list, so that what is left is what still needs a connection.
    m_ui->pinEditor->setShowConnectedPins(false);
    updateLines();
}

SignalPathExtDlg::~SignalPathExtDlg() = default;

int SignalPathExtDlg::numberOfLines() const
{
    const SharedCircuitConnectionP circuit = m_ui->pinEditor->circuitConnection();
    // The count of these components is halved: 4 terms make 2 lines, and an odd count rounds down.
    return circuit ? int(circuit->componentsOfType(ComponentSTerm, true).size()) / 2 : 0;
}

SharedSignalPathExtP SignalPathExtDlg::analysis() const
{
    const SharedAnalyzerDataP data = analyzerData();
    // An index outside the list gives a null analysis, which the callers check.
    if (!data || index() < 0 || index() >= data->signalPathExts.size())
        return SharedSignalPathExtP();
    return data->signalPathExts.at(index());
}

void SignalPathExtDlg::updateLines()
{
    const int lines = numberOfLines();
    m_ui->lineEdit->setText(QString::number(lines));
    m_highlightList.clear();
    for (int line = 1; line <= lines; ++line) {
        // Each line adds two entries, one per term, in the form name,1,2.
        m_highlightList << QStringLiteral("%1,%2,%3").arg(inputTermName(line)).arg(1).arg(2)
                        << QStringLiteral("%1,%2,%3").arg(outputTermName(line)).arg(1).arg(2);
    }
    m_ui->pinEditor->setHighlightList(m_highlightList);
    // One line shows the single-line picture; any other count shows the second.
    m_ui->image1->setPixmap(QPixmap(lines == 1 ? QStringLiteral(":/CommonUi/signalPathExtraction1")
                                               : QStringLiteral(":/CommonUi/signalPathExtraction2")));
}

void SignalPathExtDlg::addLine()
{
    // The new line takes the next number, so with 2 lines the pair Term_3_in and Term_3_out is
    // added.
    const int line = numberOfLines() + 1;
    m_ui->pinEditor->addComponent(ComponentSTerm, inputTermName(line), PortTerminationCellName, 2);
    m_ui->pinEditor->addComponent(ComponentSTerm, outputTermName(line), PortTerminationCellName, 2);
    updateLines();
}

void SignalPathExtDlg::removeLine()
{
    const int lines = numberOfLines();
    // At least one line always remains, and only the highest-numbered pair is removed, so the
    // numbers stay contiguous.
    if (lines <= 1)
        return;
    m_ui->pinEditor->removeComponent(inputTermName(lines));
    m_ui->pinEditor->removeComponent(outputTermName(lines));
    updateLines();
}

bool SignalPathExtDlg::syncUItoData()
{
    if (m_ui->pinEditor->hasConnectionSetupError()) {
        QMessageBox::critical(this, analyzerTitle(), tr("Connection setup has error.\nPlease make valid connection."),
                              QMessageBox::Ok);
        return false;
    }
    // Held for the length of the call: the test bench is built from it.
    const SharedAnalyzerDataP data = analyzerData();
    const SharedSignalPathExtP extraction = analysis();
    if (!data || !extraction) {
        // A null analysis here means its index no longer names one, and nothing is written.
        qWarning().noquote() << QStringLiteral("No signal path analysis %1 to write back: the state was replaced or closed")
                                    .arg(index());
        return false;
    }
    extraction->setName(m_ui->name_lineEdit->text());
    // From here on the analysis and the editor share one circuit.
    extraction->setCircuitConnection(m_ui->pinEditor->circuitConnection());
    markApplied(*extraction);
    // The test bench is built from the analysis just written, under its new name.
    SimCircuitSignalPath runner(data, extraction->name());
    runner.createTestBench(true);
    // raise puts the dialog back on top of its sibling windows once the test bench is built.
    raise();
    return true;
}

} // namespace brisel

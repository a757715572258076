/*
 * Edits one PDN analysis, which the dialog finds by its index in the state's pdnExts; the pin
 * editor works on a copy of the analysis's circuit. The source and load tables list the copy's VRM
 * and device components. Both tables share the same four button slots, and groupOf picks the kind,
 * base name, default cell and table from the sender's name. Every change to the circuit refills
 * the load and pin choices, which then set the editor's highlight. On Apply, syncUItoData
 * validates the choices, writes them and the editor's circuit into the analysis, and builds its
 * test bench.
 */
#include "pdnextdlg.h"
#include "ui_pdnextdlg.h"

#include "analyzer/analyzertexts.h"
#include "host/hostcommands.h"
#include "model/analyzerdata.h"
#include "model/circuitconnection.h"
#include "model/circuitconstants.h"
#include "model/component.h"
#include "model/enumerations.h"
#include "model/pdnext.h"
#include "model/term.h"
#include "sim/simcircuitpdn.h"

#include <QHeaderView>
#include <QMessageBox>
#include <QSignalBlocker>

#include <algorithm>

namespace brisel {

namespace {

// The view whose pin count decides how many terms a component gets.
const QString SymbolViewName = QStringLiteral("symbol");

// The term of component numbered number, or null.
SharedTermP termNumbered(const Component &component, int number)
{
    for (const SharedTermP &term : component.terms) {
        if (term->number == number)
            return term;
    }
    return SharedTermP();
}

// Fits the name column to its texts; the cell column takes the rest. Fitting the last column too would
// undo its stretch until the next resize of the table.
void fitColumns(QTableWidget *table)
{
    table->resizeColumnToContents(0);
}

} // namespace

PdnExtDlg::PdnExtDlg(const SharedAnalyzerDataP &data, int index, QWidget *parent)
    : ExtractionDlg(data, index, parent)
    , m_ui(std::make_unique<Ui::PdnExtDlg>())
{
    m_ui->setupUi(this);
    const QStringList headers{tr("Instance Name"), tr("Lib/Cell Name")};
    // Both tables get the same two columns, name and cell, which fillTable and addCell fill in
    // that order.
    m_ui->source_tableWidget->setHorizontalHeaderLabels(headers);
    m_ui->load_tableWidget->setHorizontalHeaderLabels(headers);
    setUpDialog(PdnEditDlgName, m_ui->ok_pushButton, m_ui->apply_pushButton, m_ui->cancel_pushButton,
                m_ui->help_pushButton);
    // Extra space goes to the splitter's second pane.
    m_ui->splitter->setStretchFactor(0, 0);
    m_ui->splitter->setStretchFactor(1, 1);

    for (QPushButton *button : {m_ui->sourceBrowse_pushButton, m_ui->loadBrowse_pushButton})
        connect(button, &QPushButton::clicked, this, &PdnExtDlg::browseCell);
    for (QPushButton *button : {m_ui->sourceAdd_pushButton, m_ui->loadAdd_pushButton})
        connect(button, &QPushButton::clicked, this, &PdnExtDlg::addCell);
    for (QPushButton *button : {m_ui->sourceRemove_pushButton, m_ui->loadRemove_pushButton})
        connect(button, &QPushButton::clicked, this, &PdnExtDlg::removeCell);
    for (QPushButton *button : {m_ui->sourceDefault_pushButton, m_ui->loadDefault_pushButton})
        connect(button, &QPushButton::clicked, this, &PdnExtDlg::defaultCell);
    connect(m_ui->pinEditor, &PinConnectionEditor::instanceRemoved, this, &PdnExtDlg::updateExcSetup);
    for (QComboBox *combo : {m_ui->loadName_comboBox, m_ui->pwrPin_comboBox, m_ui->gndPin_comboBox})
        connect(combo, &QComboBox::currentTextChanged, this, &PdnExtDlg::setInstPinsForHighlightToEditor);
    // Another load may have another number of pins: its choices follow the load the user picks.
    connect(m_ui->loadName_comboBox, &QComboBox::activated, this, &PdnExtDlg::refillPinChoices);

    // When the index no longer points at an analysis, the editor gets no circuit and the tables
    // and choices stay empty.
    if (const SharedPdnExtP pdn = analysis()) {
        // The editor works on a copy: nothing reaches the analysis before Apply.
        const SharedCircuitConnectionP circuit = pdn->circuitConnection();
        m_ui->pinEditor->setCircuitConnection(
            circuit ? std::make_shared<CircuitConnection>(*circuit) : std::make_shared<CircuitConnection>(QString()),
            data->design);
        m_ui->name_lineEdit->setText(pdn->name());
        m_ui->calcCurrent_checkBox->setChecked(pdn->calcCurrent());
    }
    // The tables come first, and then the load and pin choices from the stored analysis.
    fillTables();
    fillMeasurementChoices(true);
}

PdnExtDlg::~PdnExtDlg() = default;

// Looked up on every call, so a state that was replaced or shrank gives null instead of a stale
// analysis.
SharedPdnExtP PdnExtDlg::analysis() const
{
    const SharedAnalyzerDataP data = analyzerData();
    if (!data || index() < 0 || index() >= data->pdnExts.size())
        return SharedPdnExtP();
    return data->pdnExts.at(index());
}

PdnExtDlg::Group PdnExtDlg::groupOf(const QObject *button) const
{
    // Any other sender name, or no sender, selects the source group.
    if (button && button->objectName().startsWith(QLatin1String("load")))
        return {ComponentDevice, LoadBaseName, CurrentSourceCellName, m_ui->load_tableWidget};
    return {ComponentVRM, VrmBaseName, VoltageSourceCellName, m_ui->source_tableWidget};
}

ComponentC PdnExtDlg::groupComponents(int kind) const
{
    const SharedCircuitConnectionP circuit = m_ui->pinEditor->circuitConnection();
    // Empty when the editor holds no circuit.
    return circuit ? circuit->componentsOfType(kind, true) : ComponentC();
}

void PdnExtDlg::fillTables()
{
    fillTable(m_ui->source_tableWidget, groupComponents(ComponentVRM));
    fillTable(m_ui->load_tableWidget, groupComponents(ComponentDevice));
}

void PdnExtDlg::fillTable(QTableWidget *table, const ComponentC &components)
{
    table->clearContents();
    // clearContents keeps the rows, so the count is set to match the list.
    table->setRowCount(int(components.size()));
    for (int row = 0; row < components.size(); ++row) {
        table->setItem(row, 0, new QTableWidgetItem(components.at(row)->name));
        table->setItem(row, 1, new QTableWidgetItem(components.at(row)->cellName));
    }
    fitColumns(table);
}

// When fromRecord is true, the choices come from the stored analysis; otherwise the combo boxes'
// current texts are kept. A pin text that is not a number falls back to 1 for power and 2 for
// ground.
void PdnExtDlg::fillMeasurementChoices(bool fromRecord)
{
    const ComponentC loads = groupComponents(ComponentDevice);
    QStringList names;
    for (const SharedComponentP &load : loads)
        names.append(load->name);

    int position = 0;
    int pwrPin = 1;
    int gndPin = 2;
    if (fromRecord) {
        if (const SharedPdnExtP pdn = analysis()) {
            position = pdn->loadIndex();
            pwrPin = pdn->loadPwrPin();
            gndPin = pdn->loadGndPin();
        }
    } else {
        bool ok = false;
        // -1 when the load name is no longer in the circuit; it is clamped to 0 below.
        position = int(names.indexOf(m_ui->loadName_comboBox->currentText()));
        pwrPin = m_ui->pwrPin_comboBox->currentText().toInt(&ok);
        if (!ok)
            pwrPin = 1;
        gndPin = m_ui->gndPin_comboBox->currentText().toInt(&ok);
        if (!ok)
            gndPin = 2;
    }

    {
        // One highlight at the end rather than one per item added.
        const QSignalBlocker loadBlocker(m_ui->loadName_comboBox);
        const QSignalBlocker pwrBlocker(m_ui->pwrPin_comboBox);
        const QSignalBlocker gndBlocker(m_ui->gndPin_comboBox);
        m_ui->loadName_comboBox->clear();
        m_ui->pwrPin_comboBox->clear();
        m_ui->gndPin_comboBox->clear();
        if (!loads.isEmpty()) {
            if (position < 0 || position >= loads.size())
                position = 0;
            m_ui->loadName_comboBox->addItems(names);
            m_ui->loadName_comboBox->setCurrentIndex(position);
            QStringList pins;
            // The pins are numbered 1 up to the load's term count, e.g. four terms give "1" to
            // "4".
            for (int pin = 1; pin <= loads.at(position)->terms.size(); ++pin)
                pins.append(QString::number(pin));
            m_ui->pwrPin_comboBox->addItems(pins);
            m_ui->gndPin_comboBox->addItems(pins);
            // A pin the load lacks falls back to index 0, i.e. pin 1.
            m_ui->pwrPin_comboBox->setCurrentIndex(std::max(0, int(pins.indexOf(QString::number(pwrPin)))));
            // Power and ground must differ. For example, pins 2 and 2 become 2 and 3; if the load
            // has only two pins, 3 is missing, so ground falls back to pin 1.
            if (gndPin == pwrPin)
                gndPin = pwrPin + 1;
            m_ui->gndPin_comboBox->setCurrentIndex(std::max(0, int(pins.indexOf(QString::number(gndPin)))));
        }
    }
    // Runs once after the blockers are gone, with the final choices.
    setInstPinsForHighlightToEditor();
}

void PdnExtDlg::refillPinChoices()
{
    fillMeasurementChoices(false);
}

void PdnExtDlg::setInstPinsForHighlightToEditor()
{
    const QString load = m_ui->loadName_comboBox->currentText();
    const QString pwrPin = m_ui->pwrPin_comboBox->currentText();
    const QString gndPin = m_ui->gndPin_comboBox->currentText();
    // Any empty choice, e.g. no loads at all, leaves the old highlight as it is.
    if (load.isEmpty() || pwrPin.isEmpty() || gndPin.isEmpty())
        return;
    // For example, load L with power pin 1 and ground pin 2 gives the single entry "L,1,2".
    m_ui->pinEditor->setHighlightList({QStringLiteral("%1,%2,%3").arg(load, pwrPin, gndPin)});
}

// The editor has removed a component, so both tables and the choices are rebuilt from its circuit.
void PdnExtDlg::updateExcSetup()
{
    fillTables();
    fillMeasurementChoices(false);
}

int PdnExtDlg::symbolPinCount(const QString &cell)
{
    // The cell text is joined with the symbol view, e.g. "lib:cell" gives "lib:cell:symbol".
    const int pins = Brisel_getPinCount(QStringLiteral("%1:%2").arg(cell, SymbolViewName));
    if (pins >= 1)
        return pins;
    // Without a pin count the component would get no terms, or terms the symbol does not have.
    QMessageBox::critical(this, analyzerTitle(), tr("Could not get the pin count of %1").arg(cell), QMessageBox::Ok);
    // 0 means failure, and the message has already been shown; callers stop on any count below 1.
    return 0;
}

QList<int> PdnExtDlg::selectedRowsOrComplain(QTableWidget *table)
{
    QList<int> rows;
    for (const QModelIndex &index : table->selectionModel()->selectedRows())
        rows.append(index.row());
    // Sorted ascending, so removeCell can delete the rows bottom-up.
    std::sort(rows.begin(), rows.end());
    if (rows.isEmpty()) {
        QMessageBox::critical(this, analyzerTitle(), tr("Please select at least one row in the table"),
                              QMessageBox::Ok);
    }
    return rows;
}

void PdnExtDlg::addCell()
{
    const Group group = groupOf(sender());
    const SharedCircuitConnectionP circuit = m_ui->pinEditor->circuitConnection();
    if (!circuit)
        return;
    const int pins = symbolPinCount(group.defaultCell);
    if (pins < 1)
        return;
    // The base name is made unique within the circuit; an empty result means the editor added
    // nothing, so no row is added.
    const QString name = m_ui->pinEditor->addComponent(group.kind, circuit->uniqueComponentName(group.baseName),
                                                       group.defaultCell, pins);
    if (name.isEmpty())
        return;
    const int row = group.table->rowCount();
    group.table->insertRow(row);
    group.table->setItem(row, 0, new QTableWidgetItem(name));
    group.table->setItem(row, 1, new QTableWidgetItem(group.defaultCell));
    fitColumns(group.table);
    fillMeasurementChoices(false);
}

void PdnExtDlg::removeCell()
{
    const Group group = groupOf(sender());
    const QList<int> rows = selectedRowsOrComplain(group.table);
    if (rows.isEmpty())
        return;
    // The names are read before any row goes, while the row numbers are still valid.
    for (const int row : rows)
        m_ui->pinEditor->removeComponent(group.table->item(row, 0)->text());
    // Rows are removed from the bottom up, so each removal leaves the lower numbers in place: rows
    // 1 and 3 go as 3, then 1.
    for (auto row = rows.crbegin(); row != rows.crend(); ++row)
        group.table->removeRow(*row);
    fillMeasurementChoices(false);
}

void PdnExtDlg::browseCell()
{
    const Group group = groupOf(sender());
    const QList<int> rows = selectedRowsOrComplain(group.table);
    if (rows.isEmpty())
        return;
    // The chooser starts at the first selected row's cell.
    const QStringList current = group.table->item(rows.first(), 1)->text().split(u':');
    // value() gives an empty string for a missing part, e.g. a cell text without a colon.
    QString library = current.value(0);
    QString cell = current.value(1);
    QString view = QStringLiteral("schematic");
    if (Brisel_openCellViewDlg(&library, &cell, &view) <= 0)
        return; // cancelled
    const QString cellName = QStringLiteral("%1:%2").arg(library, cell);
    const int pins = symbolPinCount(cellName);
    if (pins < 1)
        return;
    // The same cell goes to every selected row, not only the first.
    replaceCells(group.table, rows, cellName, pins);
}

void PdnExtDlg::defaultCell()
{
    const Group group = groupOf(sender());
    const QList<int> rows = selectedRowsOrComplain(group.table);
    if (rows.isEmpty())
        return;
    // Asks before the selected cells are overwritten; anything but Yes leaves them.
    if (QMessageBox::question(this, analyzerTitle(), tr("Are you sure to restore Lib/Cell to the default?"),
                              QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Yes)
        != QMessageBox::Yes)
        return;
    const int pins = symbolPinCount(group.defaultCell);
    if (pins < 1)
        return;
    replaceCells(group.table, rows, group.defaultCell, pins);
}

void PdnExtDlg::replaceCells(QTableWidget *table, const QList<int> &rows, const QString &cell, int pinCount)
{
    for (const int row : rows) {
        // The table text changes only for rows the editor accepted, so the table keeps matching
        // the circuit.
        if (m_ui->pinEditor->replaceComponent(table->item(row, 0)->text(), cell, pinCount))
            table->item(row, 1)->setText(cell);
    }
    fitColumns(table);
    fillMeasurementChoices(false);
}

// The checks run in order and the first failure is returned; an empty string means the setup is
// valid.
QString PdnExtDlg::validationError() const
{
    if (m_ui->pinEditor->hasConnectionSetupError())
        return tr("Connection setup has error.\nPlease make valid connection.");
    const ComponentC loads = groupComponents(ComponentDevice);
    if (loads.isEmpty())
        return tr("There are no loads definied.\nPlease add at least one load.");
    const QString loadName = m_ui->loadName_comboBox->currentText();
    const QString pwrPin = m_ui->pwrPin_comboBox->currentText();
    const QString gndPin = m_ui->gndPin_comboBox->currentText();
    if (loadName.isEmpty())
        return tr("Load name for impedance measurement is empty.\nPlease select an load.");
    if (pwrPin.isEmpty())
        return tr("Power pin for impedance measurement is empty.\nPlease select a pin.");
    if (gndPin.isEmpty())
        return tr("Gnd pin for impedance measurement is empty.\nPlease select a pin.");
    if (pwrPin == gndPin)
        return tr("Power pin and Gnd pin for impedance measurement are set to the same pin.\nPlease select different pin.");
    const auto load = std::find_if(loads.cbegin(), loads.cend(),
                                   [&loadName](const SharedComponentP &component) { return component->name == loadName; });
    if (load == loads.cend())
        return tr("%1 is not found in the circuit").arg(loadName);
    const SharedCircuitConnectionP circuit = m_ui->pinEditor->circuitConnection();
    // A pin counts as open when the load has no term with that number or nothing connects to that
    // term.
    const auto isOpen = [&](const QString &pin) {
        const SharedTermP term = termNumbered(**load, pin.toInt());
        return !term || connectedTerms(circuit->components(), term).isEmpty();
    };
    if (isOpen(pwrPin))
        return tr("Pin number %1 of %2 is open.\nPower pin for impedance measurement load should not be open")
            .arg(pwrPin, loadName);
    if (isOpen(gndPin))
        return tr("Pin number %1 of %2 is open.\nGround pin for impedance measurement load should not be open")
            .arg(gndPin, loadName);
    return QString();
}

bool PdnExtDlg::syncUItoData()
{
    // Nothing is written when validation fails, so the dialog stays open with the user's input.
    const QString error = validationError();
    if (!error.isEmpty()) {
        QMessageBox::critical(this, analyzerTitle(), error, QMessageBox::Ok);
        return false;
    }
    // Held for the length of the call: the test bench is built from it.
    const SharedAnalyzerDataP data = analyzerData();
    const SharedPdnExtP pdn = analysis();
    if (!data || !pdn) {
        qWarning().noquote() << QStringLiteral("No PDN analysis %1 to write back: the state was replaced or closed")
                                    .arg(index());
        return false;
    }
    pdn->setName(m_ui->name_lineEdit->text());
    pdn->setCalcCurrent(m_ui->calcCurrent_checkBox->isChecked());
    // From here on the analysis and the editor share one circuit.
    pdn->setCircuitConnection(m_ui->pinEditor->circuitConnection());
    pdn->setLoadPwrPin(m_ui->pwrPin_comboBox->currentText().toInt());
    pdn->setLoadGndPin(m_ui->gndPin_comboBox->currentText().toInt());
    // The combo box was filled in groupComponents order, so its index is the load's position in
    // that list.
    pdn->setLoadIndex(m_ui->loadName_comboBox->currentIndex());
    // The analysis is marked applied before the test bench is built from the updated state.
    markApplied(*pdn);
    SimCircuitPdn runner(data, pdn->name());
    runner.createTestBench(true);
    // Brings the dialog back to the front after the test bench is built.
    raise();
    return true;
}

} // namespace brisel

#pragma once

#include "analyzer/extractiondlg.h"

#include <memory>

QT_BEGIN_NAMESPACE
class QTableWidget;
QT_END_NAMESPACE

namespace Ui {
class PdnExtDlg;
}

namespace brisel {

// Edits one PDN analysis of the analyzer state: its voltage regulators and loads with their cells, the
// wiring of the EM model's power and ground pins to them, whether the current distribution is computed,
// and the load and the two pins at which the impedance is measured. The setup is checked in a fixed order
// before anything is written back; every Apply regenerates the analysis's test bench in the host. As in
// the signal path dialog, the analysis shares the editor's circuit from the first Apply on.
class PdnExtDlg : public ExtractionDlg
{
    Q_OBJECT

public:
    PdnExtDlg(const SharedAnalyzerDataP &data, int index, QWidget *parent = nullptr);
    ~PdnExtDlg() override;

private slots:
    bool syncUItoData() override;
    void browseCell();
    void addCell();
    void removeCell();
    void defaultCell();
    void updateExcSetup();
    void setInstPinsForHighlightToEditor();

private:
    // What tells the VRM table from the load table.
    struct Group
    {
        int kind;
        QString baseName;
        QString defaultCell;
        QTableWidget *table;
    };
    Group groupOf(const QObject *button) const;
    ComponentC groupComponents(int kind) const;

    SharedPdnExtP analysis() const;
    void fillTables();
    void fillTable(QTableWidget *table, const ComponentC &components);
    // Fills the load and pin choices: from the analysis record, or keeping the current choice.
    void fillMeasurementChoices(bool fromRecord);
    void refillPinChoices();
    // The message of the first rule the setup breaks; empty when it may be written back.
    QString validationError() const;
    // The rows of table that are selected, in ascending order; shows the box that asks for one when none is.
    QList<int> selectedRowsOrComplain(QTableWidget *table);
    // The pin count of the symbol of cell; shows why and answers 0 when the host gives none.
    int symbolPinCount(const QString &cell);
    // Gives the components of rows the cell; the rows whose component took it show it.
    void replaceCells(QTableWidget *table, const QList<int> &rows, const QString &cell, int pinCount);

    std::unique_ptr<Ui::PdnExtDlg> m_ui;
};

} // namespace brisel

#pragma once

#include "tarnhost/workspace/frequencyrow.h"

#include <QDialog>

QT_BEGIN_NAMESPACE
class QLabel;
class QTableWidget;
QT_END_NAMESPACE

namespace tarnhost {

// The host's small editor of an EM setup ("tarnhostEmSetupDialog"): its frequency plan as rows of a
// table ("plan": kind, start, stop, unit, largest number of points), rows added and removed with
// "addRow" and "removeRow". OK checks the rows and reports a bad one in "message" instead of closing.
class EmSetupDialog : public QDialog
{
    Q_OBJECT

public:
    explicit EmSetupDialog(const QString &setupName, const QList<FrequencyRow> &plan, QWidget *parent = nullptr);

    // The rows as the table holds them; false with the row at fault when one does not read.
    bool readPlan(QList<FrequencyRow> *plan, QString *error) const;
    QList<FrequencyRow> plan() const { return m_plan; }

    void addRow(const FrequencyRow &row);

public slots:
    void accept() override;

private:
    void removeSelectedRows();
    void kindChanged(int row);

    QTableWidget *m_table;
    QLabel *m_message;
    QList<FrequencyRow> m_plan;
};

} // namespace tarnhost

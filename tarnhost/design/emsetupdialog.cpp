/*
 * Edits an EM setup's frequency plan in a table where each row holds a kind combo box, start,
 * stop, a unit combo box and a point count. The constructor fills one row per FrequencyRow through
 * addRow, which shows each frequency divided by the factor of a unit picked for it. kindChanged
 * then enables or disables the stop and points cells to match the kind. On OK, accept runs
 * readPlan, which multiplies the texts back into hertz and checks them row by row; only a plan
 * that reads becomes m_plan, so plan() otherwise keeps what the dialog was given.
 */
#include "emsetupdialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace tarnhost {

namespace {

using namespace Qt::StringLiterals;

// Column indices of the table; ColumnCount sizes it, so a new column must go before ColumnCount.
enum Column { KindColumn, StartColumn, StopColumn, UnitColumn, PointsColumn, ColumnCount };

// Ordered from smallest to largest; unitFor relies on this order, and the unit combo box lists the
// units in it.
const QStringList &units()
{
    static const QStringList names = {u"Hz"_s, u"kHz"_s, u"MHz"_s, u"GHz"_s, u"THz"_s};
    return names;
}

// The largest unit in which the frequency is at least 1 (GHz for zero).
QString unitFor(double hertz)
{
    // Zero passes no unit's test and would fall to Hz, so it is shown in GHz instead.
    if (hertz == 0)
        return u"GHz"_s;
    // Values below one hertz, negative ones included, pass no test and keep Hz; if
    // frequencyUnitFactor gives each unit its SI factor, 2.5e9 gives 2.5 in GHz and 0.0025 in THz,
    // so the last unit passed is GHz.
    QString chosen = units().first();
    for (const QString &unit : units()) {
        if (hertz / frequencyUnitFactor(unit) >= 1)
            chosen = unit;
    }
    return chosen;
}

QString numberText(double value)
{
    // Twelve significant digits in the shorter of plain or exponent form, so 1e9 Hz divided into
    // GHz shows as 1.
    return QString::number(value, 'g', 12);
}

} // namespace

// m_plan starts as the given plan, so a cancelled dialog still returns it from plan().
EmSetupDialog::EmSetupDialog(const QString &setupName, const QList<FrequencyRow> &plan, QWidget *parent)
    : QDialog(parent), m_table(new QTableWidget(0, ColumnCount, this)), m_message(new QLabel(this)), m_plan(plan)
{
    setObjectName(u"tarnhostEmSetupDialog"_s);
    setWindowTitle(tr("EM Setup %1").arg(setupName));
    m_table->setObjectName(u"plan"_s);
    m_message->setObjectName(u"message"_s);
    m_table->setHorizontalHeaderLabels({tr("Kind"), tr("Start"), tr("Stop"), tr("Unit"), tr("Max. points")});
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(KindColumn, QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setSectionResizeMode(UnitColumn, QHeaderView::ResizeToContents);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_message->setStyleSheet(u"color: #b00020"_s);
    m_message->setWordWrap(true);
    // Two lines are kept free for the message so that an error appearing does not shift the rest
    // of the layout.
    m_message->setMinimumHeight(2 * m_message->fontMetrics().lineSpacing());

    auto *add = new QPushButton(tr("Add Row"), this);
    add->setObjectName(u"addRow"_s);
    auto *remove = new QPushButton(tr("Remove Rows"), this);
    remove->setObjectName(u"removeRow"_s);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(u"buttons"_s);

    auto *rowButtons = new QHBoxLayout;
    rowButtons->addWidget(add);
    rowButtons->addWidget(remove);
    rowButtons->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    // No minimum size pushed to the window: platforms without window managers warn about one.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(new QLabel(tr("Frequency plan"), this));
    layout->addWidget(m_table, 1);
    layout->addLayout(rowButtons);
    layout->addWidget(m_message);
    layout->addWidget(buttons);

    // A new row is a discrete frequency of 1e9 Hz with 200 points.
    connect(add, &QPushButton::clicked, this, [this] { addRow(FrequencyRow{FrequencyRow::Discrete, 1e9, 1e9, 200}); });
    connect(remove, &QPushButton::clicked, this, &EmSetupDialog::removeSelectedRows);
    connect(buttons, &QDialogButtonBox::accepted, this, &EmSetupDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    for (const FrequencyRow &row : plan)
        addRow(row);
    resize(620, 320);
}

void EmSetupDialog::addRow(const FrequencyRow &row)
{
    // Rows are only ever appended here, and every one gets a combo box in both combo columns and
    // an item in each text column, which kindChanged and readPlan cast and read without checks.
    const int index = m_table->rowCount();
    m_table->insertRow(index);
    auto *kind = new QComboBox(m_table);
    kind->addItems({tr("Adaptive sweep"), tr("Discrete")});
    kind->setCurrentIndex(row.kind == FrequencyRow::Adaptive ? 0 : 1);
    auto *unit = new QComboBox(m_table);
    unit->addItems(units());
    // A sweep takes its unit from its larger end, a discrete row from its start; e.g. a sweep from
    // 500e6 to 2e9 Hz gets GHz and shows 0.5 to 2.
    const QString unitName = unitFor(row.kind == FrequencyRow::Adaptive ? std::max(row.start, row.stop) : row.start);
    unit->setCurrentText(unitName);
    const double factor = frequencyUnitFactor(unitName);
    m_table->setCellWidget(index, KindColumn, kind);
    m_table->setCellWidget(index, UnitColumn, unit);
    m_table->setItem(index, StartColumn, new QTableWidgetItem(numberText(row.start / factor)));
    // A discrete frequency has no end to show.
    const bool sweep = row.kind == FrequencyRow::Adaptive;
    m_table->setItem(index, StopColumn, new QTableWidgetItem(sweep ? numberText(row.stop / factor) : QString()));
    m_table->setItem(index, PointsColumn, new QTableWidgetItem(QString::number(row.maxPoints)));
    // The row is found by its combo box at each change, because removing earlier rows shifts the
    // index this row had when it was added.
    connect(kind, &QComboBox::currentIndexChanged, this, [this, kind] {
        for (int r = 0; r < m_table->rowCount(); ++r) {
            if (m_table->cellWidget(r, KindColumn) == kind)
                kindChanged(r);
        }
    });
    // Applies the new row's kind to the enabled and editable flags of its stop and points cells.
    kindChanged(index);
}

void EmSetupDialog::kindChanged(int row)
{
    // A discrete frequency has no end and no number of points.
    const bool sweep = static_cast<QComboBox *>(m_table->cellWidget(row, KindColumn))->currentIndex() == 0;
    QTableWidgetItem *stop = m_table->item(row, StopColumn);
    // Switching a discrete row to a sweep fills an empty stop with the start text, giving a
    // zero-width sweep that still passes readPlan's order check.
    if (sweep && stop->text().isEmpty())
        stop->setText(m_table->item(row, StartColumn)->text());
    // Discrete rows keep their stop and points texts, but those cells can be neither edited nor
    // enabled, and readPlan ignores them.
    for (int column : {StopColumn, PointsColumn}) {
        QTableWidgetItem *item = m_table->item(row, column);
        item->setFlags(sweep ? item->flags() | Qt::ItemIsEnabled | Qt::ItemIsEditable
                             : item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsEditable));
    }
}

void EmSetupDialog::removeSelectedRows()
{
    QList<int> rows;
    for (const QModelIndex &index : m_table->selectionModel()->selectedRows())
        rows << index.row();
    // Removed from the highest row down, so each removal leaves the indices still to come valid:
    // with rows 1 and 3 selected, 3 goes first.
    std::sort(rows.rbegin(), rows.rend());
    for (int row : std::as_const(rows))
        m_table->removeRow(row);
}

bool EmSetupDialog::readPlan(QList<FrequencyRow> *plan, QString *error) const
{
    QList<FrequencyRow> rows;
    for (int r = 0; r < m_table->rowCount(); ++r) {
        FrequencyRow row;
        const bool sweep = static_cast<QComboBox *>(m_table->cellWidget(r, KindColumn))->currentIndex() == 0;
        row.kind = sweep ? FrequencyRow::Adaptive : FrequencyRow::Discrete;
        // Each row has its own unit; its texts are in that unit and are multiplied back to hertz.
        const double factor =
            frequencyUnitFactor(static_cast<QComboBox *>(m_table->cellWidget(r, UnitColumn))->currentText());
        // stopOk and pointsOk start true because a discrete row never parses those cells.
        bool startOk = false, stopOk = true, pointsOk = true;
        row.start = m_table->item(r, StartColumn)->text().trimmed().toDouble(&startOk) * factor;
        // A discrete row's stop equals its start, and its maxPoints stays whatever FrequencyRow
        // gives it.
        row.stop = row.start;
        if (sweep) {
            row.stop = m_table->item(r, StopColumn)->text().trimmed().toDouble(&stopOk) * factor;
            row.maxPoints = m_table->item(r, PointsColumn)->text().trimmed().toInt(&pointsOk);
        }
        QString problem;
        // Checks run in order and the first failure wins: unreadable or non-finite numbers, a
        // negative start, a stop below the start, then fewer than two points for a sweep.
        if (!startOk || !stopOk || !pointsOk || !std::isfinite(row.start) || !std::isfinite(row.stop))
            problem = tr("Row %1: the frequencies and the number of points must be numbers.");
        else if (row.start < 0)
            problem = tr("Row %1: a frequency must not be negative.");
        else if (row.stop < row.start)
            problem = tr("Row %1: the sweep ends before it starts.");
        else if (sweep && row.maxPoints < 2)
            problem = tr("Row %1: a sweep needs two points or more.");
        // Stops at the first bad row, numbered from 1 for the reader; *plan is written only after
        // every row reads.
        if (!problem.isEmpty()) {
            *error = problem.arg(r + 1);
            return false;
        }
        rows << row;
    }
    *plan = rows;
    return true;
}

void EmSetupDialog::accept()
{
    QString error;
    // On failure m_plan is left as it was, the error shows under the table and the dialog stays
    // open.
    if (!readPlan(&m_plan, &error)) {
        m_message->setText(error);
        return;
    }
    QDialog::accept();
}

} // namespace tarnhost

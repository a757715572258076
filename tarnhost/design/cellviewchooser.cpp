/*
 * Implements the three-list chooser. Choosing a library fills the cell list from the workspace,
 * and choosing a cell fills the view list and preselects the preferred view. The OK button follows
 * whether a view is selected. Each change clears the lists below it, so a shown cell or view
 * always belongs to the current library and cell.
 */
#include "cellviewchooser.h"

#include "tarnhost/workspace/workspace.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace tarnhost {

namespace {

using namespace Qt::StringLiterals;

QString currentText(const QListWidget *list)
{
    const QListWidgetItem *item = list->currentItem();
    // An item counts only while it is both current and selected, so a current item that was
    // deselected reads as no choice.
    return item && item->isSelected() ? item->text() : QString();
}

void selectText(QListWidget *list, const QString &text)
{
    // A name that is not in the list leaves the current item as it is.
    const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
    if (!found.isEmpty()) {
        list->setCurrentItem(found.first());
        list->scrollToItem(found.first());
    }
}

} // namespace

// The preferred view starts as "symbol" until setPreferredView changes it.
CellViewChooser::CellViewChooser(Workspace &workspace, QWidget *parent)
    : QDialog(parent),
      m_workspace(workspace),
      m_libraries(new QListWidget(this)),
      m_cells(new QListWidget(this)),
      m_views(new QListWidget(this)),
      m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)),
      m_preferredView(u"symbol"_s)
{
    setObjectName(u"tarnhostCellViewChooser"_s);
    setWindowTitle(tr("Choose Cell View"));
    m_libraries->setObjectName(u"libraries"_s);
    m_cells->setObjectName(u"cells"_s);
    m_views->setObjectName(u"views"_s);

    auto *layout = new QGridLayout(this);
    // No minimum size pushed to the window: platforms without window managers warn about one.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(new QLabel(tr("Library"), this), 0, 0);
    layout->addWidget(new QLabel(tr("Cell"), this), 0, 1);
    layout->addWidget(new QLabel(tr("View"), this), 0, 2);
    layout->addWidget(m_libraries, 1, 0);
    layout->addWidget(m_cells, 1, 1);
    layout->addWidget(m_views, 1, 2);
    layout->setColumnStretch(0, 3);
    layout->setColumnStretch(1, 4);
    layout->setColumnStretch(2, 2);
    layout->addWidget(m_buttons, 2, 0, 1, 3);

    m_libraries->addItems(workspace.libraries());
    connect(m_libraries, &QListWidget::currentItemChanged, this, &CellViewChooser::libraryChosen);
    connect(m_cells, &QListWidget::currentItemChanged, this, &CellViewChooser::cellChosen);
    // The view list reacts to selection rather than to the current item, so deselecting a view
    // also disables OK.
    connect(m_views, &QListWidget::itemSelectionChanged, this, &CellViewChooser::updateButtons);
    connect(m_views, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(720, 420);
    // Runs once at the start, so OK is disabled while no view exists.
    updateButtons();
}

void CellViewChooser::select(const QString &library, const QString &cell, const QString &view)
{
    // Setting a current item also selects it and emits currentItemChanged, which refills the lists
    // below. The order library, cell, view is therefore needed; a cell set before its library
    // would be cleared again.
    selectText(m_libraries, library);
    selectText(m_cells, cell);
    selectText(m_views, view);
}

QString CellViewChooser::library() const
{
    return currentText(m_libraries);
}

QString CellViewChooser::cell() const
{
    return currentText(m_cells);
}

QString CellViewChooser::view() const
{
    return currentText(m_views);
}

void CellViewChooser::libraryChosen()
{
    m_cells->clear();
    m_views->clear();
    // library() is read after the clearing; it is empty when no library item is selected, and the
    // cell list then stays empty.
    if (!library().isEmpty())
        m_cells->addItems(m_workspace.cells(library()));
    updateButtons();
}

void CellViewChooser::cellChosen()
{
    m_views->clear();
    if (!cell().isEmpty()) {
        m_views->addItems(m_workspace.views(library(), cell()));
        // The preferred view is selected only if this cell has a view of that name; otherwise no
        // view is selected and OK stays disabled.
        selectText(m_views, m_preferredView);
    }
    updateButtons();
}

void CellViewChooser::updateButtons()
{
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(!view().isEmpty());
}

} // namespace tarnhost

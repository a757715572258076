/*
 * Hosts one circuit connection in two views: a tree of the connection model above, hiding the EM
 * instance and sorted by kind, and a sortable, filterable list of the design's pins below. Each
 * edit goes to the connection model, which changes the shared connection and emits treeUpdated;
 * that signal resets both filters. Without setCircuitConnection the model has no connection, so
 * the edits have nothing to act on. Pins selected in either view are cross-probed in the layout
 * through a host command. The pins model maps the EM model's port names to layout pin names, and
 * the net type and net name combos set exact column filters on the pin list.
 */
#include "pinconnectioneditor.h"
#include "ui_pinconnectioneditor.h"

#include "analyzer/pinconnectionfiltermodel.h"
#include "analyzer/pinconnectionmodel.h"
#include "analyzer/pinconnectiontermimpedancedlg.h"
#include "analyzer/pinconnectionunconnectedpinsmodel.h"
#include "analyzer/pinviewfiltermodel.h"
#include "host/hostcommands.h"
#include "model/cell.h"
#include "model/circuitconnection.h"
#include "model/circuitconstants.h"
#include "model/design.h"
#include "model/enumerations.h"
#include "model/view.h"

#include <QHeaderView>
#include <QMessageBox>
#include <QScrollBar>
#include <QSignalBlocker>

namespace brisel {

namespace {

// The view part of the "library:cell:view" name that cross-probing hands to the host.
const QString LayoutViewKey = QStringLiteral("layout");

// The termination type of a tool button, by its object name; -1 for the ground button.
int terminationTypeOfButton(const QObject *button)
{
    const QString name = button ? button->objectName() : QString();
    if (name == QLatin1String("pushButton"))
        return TerminationLumpedR;
    if (name == QLatin1String("pushButton_2"))
        return TerminationLumpedL;
    if (name == QLatin1String("pushButton_3"))
        return TerminationLumpedC;
    if (name == QLatin1String("pushButton_4"))
        return TerminationRealImag;
    // Any other object counts as the ground button, and so does a null sender when a slot is
    // called directly.
    return -1;
}

} // namespace

PinConnectionEditor::PinConnectionEditor(QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::PinConnectionEditor>())
    , m_connectionModel(new PinConnectionModel(this))
    , m_connectionFilter(new PinConnectionFilterModel(this))
    , m_pinsModel(new PinConnectionUnconnectedPinsModel(this))
    , m_pinsFilter(new PinViewFilterModel(this))
{
    m_ui->setupUi(this);
    // Of the splitter's spare space, the connection tree gets three parts for every two the pin
    // list gets.
    m_ui->splitter->setStretchFactor(0, 3);
    m_ui->splitter->setStretchFactor(1, 2);

    // Each view sees its model through a proxy. The tree's proxy hides the EM instance and sorts
    // by kind; the pin list's proxy filters by text and by exact column values.
    m_connectionFilter->setSourceModel(m_connectionModel);
    m_ui->treeView_PinConnection->setModel(m_connectionFilter);
    m_pinsFilter->setSourceModel(m_pinsModel);
    m_ui->treeView_UnconnectedPins->setModel(m_pinsFilter);
    m_ui->treeView_UnconnectedPins->setSortingEnabled(true);
    m_ui->treeView_UnconnectedPins->sortByColumn(PinConnectionUnconnectedPinsModel::NameColumn, Qt::AscendingOrder);
    // The search filter gets one field per pin list column, and alignSearchFilter later sizes
    // these fields to the header.
    m_ui->filter->setColumns(PinConnectionUnconnectedPinsModel::ColumnCount);

    // Made once here rather than per connection, so that a second connection does not double them.
    connect(m_connectionModel, &PinConnectionModel::treeUpdated, m_pinsFilter, &PinViewFilterModel::resetFilter);
    connect(m_connectionModel, &PinConnectionModel::treeUpdated, m_connectionFilter,
            &PinConnectionFilterModel::invalidate);
    connect(m_ui->treeView_PinConnection, &PinConnectionView::pinSelected, this,
            &PinConnectionEditor::crossProbeToLayout);
    connect(m_ui->treeView_UnconnectedPins, &PinConnectionUnconnectedPinsView::pinSelected, this,
            &PinConnectionEditor::crossProbeToLayout);
    connect(m_pinsModel, &PinConnectionUnconnectedPinsModel::instNameSet, this, &PinConnectionEditor::setInstNameLabel);
    // All five tool buttons lead to one slot, which tells them apart by sender().
    for (QPushButton *button : {m_ui->pushButton, m_ui->pushButton_2, m_ui->pushButton_3, m_ui->pushButton_4,
                                m_ui->pushButton_5})
        connect(button, &QPushButton::clicked, this, &PinConnectionEditor::addInstanceToolBar);
    connect(m_ui->expand_pushButton, &QPushButton::clicked, m_ui->treeView_PinConnection, &QTreeView::expandAll);
    connect(m_ui->collapse_pushButton, &QPushButton::clicked, m_ui->treeView_PinConnection, &QTreeView::collapseAll);
    connect(m_ui->treeView_PinConnection, &PinConnectionView::instanceRemoved, this,
            &PinConnectionEditor::instanceRemoved);
    connect(m_ui->filter, &SearchFilter::textEdited, m_pinsFilter, &PinViewFilterModel::setFilterRegExps);
    connect(m_ui->netType_comboBox, &QComboBox::currentTextChanged, this, &PinConnectionEditor::setNetTypeFilter);
    connect(m_ui->netName_comboBox, &QComboBox::currentTextChanged, this, &PinConnectionEditor::setNetNameFilter);
    // The search fields follow the header's column widths, its column order and its horizontal
    // scroll.
    QHeaderView *header = m_ui->treeView_UnconnectedPins->header();
    connect(header, &QHeaderView::sectionResized, m_ui->filter, &SearchFilter::resizeSection);
    connect(header, &QHeaderView::sectionMoved, m_ui->filter, &SearchFilter::moveSection);
    connect(m_ui->treeView_UnconnectedPins->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &PinConnectionEditor::adjustScrollPosition);

    // Gives the combos their first items and clears both exact filters; setCircuitConnection fills
    // them again from the new design.
    fillNetFilters();
    setInstNameLabel(QString());
}

PinConnectionEditor::~PinConnectionEditor() = default;

void PinConnectionEditor::setCircuitConnection(const SharedCircuitConnectionP &connection,
                                               const SharedDesignP &design)
{
    // A null design or cell leaves the layout view name empty. Otherwise a cell top of library
    // lib1 gives "lib1:top:layout".
    const SharedCellP cell = design ? design->cell : SharedCellP();
    m_layoutViewName = cell ? QStringLiteral("%1:%2:%3").arg(cell->library, cell->name, LayoutViewKey) : QString();
    m_emComponentName = connection ? connection->emComponentName() : QString();

    PinConnectionView *tree = m_ui->treeView_PinConnection;
    m_connectionModel->setCircuitConnection(connection);
    // The tree is expanded while the columns are measured, so term and connection rows count in
    // the widths, and it is collapsed again before sorting.
    tree->expandAll();
    for (int column = 0; column < PinConnectionModel::ColumnCount; ++column)
        tree->resizeColumnToContents(column);
    tree->collapseAll();
    tree->sortByColumn(PinConnectionModel::InstanceColumn, Qt::AscendingOrder);

    // The pins model learns the design and the connection first, so the net names that
    // fillNetFilters reads below belong to the new design.
    m_pinsModel->setDesign(design, connection);
    m_pinsFilter->setCircuitConnection(connection);
    // The bottom list shows the pins of the EM model's instance.
    m_pinsModel->setInstNameToShow(m_emComponentName);
    fillNetFilters();
    m_ui->treeView_UnconnectedPins->header()->resizeSections(QHeaderView::ResizeToContents);
    // Copies the header's new column widths onto the search fields in one pass.
    alignSearchFilter();

    // The tree ends expanded and sorted by instance name.
    expandAndSort();
}

SharedCircuitConnectionP PinConnectionEditor::circuitConnection() const
{
    return m_connectionModel->circuitConnection();
}

bool PinConnectionEditor::hasConnectionSetupError() const
{
    // An instance row stays highlighted while any of its required terms has nothing else on its
    // net, so this stays true until every listed pin is wired.
    return m_connectionModel->hasHighlightedInstance();
}

QString PinConnectionEditor::addComponent(int kind, const QString &name, const QString &cellName, int pinCount)
{
    // There is one empty token list per pin, so the new component gets pinCount terms with none of
    // them wired; a negative count gives no terms.
    const QString added =
        m_connectionModel->addInstance(kind, name, cellName, QList<QStringList>(qMax(0, pinCount), QStringList()));
    // A refused add returns an empty name and leaves the selection as it was.
    if (!added.isEmpty())
        m_ui->treeView_PinConnection->selectInstances({added});
    return added;
}

bool PinConnectionEditor::removeComponent(const QString &name)
{
    // Only top-level rows of the model are searched; an unknown name answers false without
    // touching the connection.
    if (!m_connectionModel->instanceIndex(name).isValid())
        return false;
    return m_connectionModel->removeInstances({name});
}

bool PinConnectionEditor::replaceComponent(const QString &name, const QString &cellName, int pinCount)
{
    // True only when the connection took the new cell, and only then is the tree rebuilt.
    return m_connectionModel->replaceInstance(name, cellName, pinCount);
}

void PinConnectionEditor::setHighlightList(const QStringList &entries)
{
    m_connectionModel->setHighlightList(entries);
}

QStringList PinConnectionEditor::highlightList() const
{
    return m_connectionModel->highlightList();
}

void PinConnectionEditor::setShowConnectedPins(bool show)
{
    m_pinsFilter->setShowConnectedPins(show);
}

bool PinConnectionEditor::showConnectedPins() const
{
    return m_pinsFilter->showConnectedPins();
}

PinConnectionView *PinConnectionEditor::connectionView() const
{
    return m_ui->treeView_PinConnection;
}

PinConnectionUnconnectedPinsView *PinConnectionEditor::unconnectedPinsView() const
{
    return m_ui->treeView_UnconnectedPins;
}

SearchFilter *PinConnectionEditor::searchFilter() const
{
    return m_ui->filter;
}

void PinConnectionEditor::addInstancesFrSelection()
{
    const QStringList tokens = m_ui->treeView_UnconnectedPins->selectedPinTokens();
    // Terminating needs an instance shown in the bottom list and at least one of its pins
    // selected.
    if (m_pinsModel->instNameToShow().isEmpty() || tokens.isEmpty()) {
        QMessageBox::information(this, tr("ZI/DE Ruzuzozi"),
                                 tr("Please make a selection of pins to terminate in the bottom list"),
                                 QMessageBox::Ok);
        return;
    }
    Termination termination; // a short, for the ground button
    const int type = terminationTypeOfButton(sender());
    // The ground button keeps the short and asks nothing. Any other sender opens the impedance
    // dialog, preset to the sender's own type, or to a lumped resistor when the sender has none.
    if (type >= 0 || sender() != m_ui->pushButton_5) {
        PinConnectionTermImpedanceDlg dialog(type >= 0 ? type : int(TerminationLumpedR), this);
        // A cancelled dialog adds nothing.
        if (dialog.exec() != QDialog::Accepted)
            return;
        termination = dialog.termination();
    }
    // Each selected pin gets a termination to ground, or for a short is wired straight to ground;
    // the terminations this adds are then selected in the tree.
    const QStringList added = m_connectionModel->terminatePins(tokens, termination);
    m_ui->treeView_PinConnection->selectInstances(added);
}

void PinConnectionEditor::addInstanceToolBar()
{
    const int type = terminationTypeOfButton(sender());
    if (type < 0) {
        // The ground button terminates the pins selected in the bottom list.
        addInstancesFrSelection();
        return;
    }
    // Made but not shown: its defaults are the values of a new termination.
    const PinConnectionTermImpedanceDlg dialog(type, this);
    const Termination termination = dialog.termination();
    // The new termination has two terms: the first stays open and the second is wired to ground.
    const QString added = m_connectionModel->addInstance(ComponentSMD, termination.instanceName(), termination.cellName,
                                                         {QStringList(), QStringList{QStringLiteral("%1:%2").arg(GroundComponentName, DefaultTermName)}},
                                                         termination.parameterName, termination.value);
    if (!added.isEmpty())
        m_ui->treeView_PinConnection->selectInstances({added});
}

void PinConnectionEditor::setInstNameLabel(const QString &instName)
{
    // The label names the instance whose unconnected pins the bottom list shows.
    m_ui->label_9->setText(instName.isEmpty() ? tr("No instance is selected")
                                              : tr("Unconnected pins for %1").arg(instName));
}

void PinConnectionEditor::adjustScrollPosition(int position)
{
    // Keeps the search fields over their columns while the pin list scrolls sideways.
    m_ui->filter->adjustScrollPosition(position);
}

void PinConnectionEditor::crossProbeToLayout(const QStringList &pinNames)
{
    QStringList pins;
    // Tokens are "instance:pin". Only pins of the EM model's instance are turned into layout pin
    // names; every other token is skipped.
    for (const QString &token : pinNames) {
        const QStringList parts = token.split(u':');
        // A port the host grouped from several layout pins shows all of them.
        if (parts.size() >= 2 && !m_emComponentName.isEmpty() && parts.at(0) == m_emComponentName)
            pins.append(m_pinsModel->layoutTermNames(parts.at(1)));
    }
    // Nothing is sent to the host when no selected token belongs to the EM model.
    if (pins.isEmpty())
        return;
    // The four check boxes decide whether the layout selects the pins, centres on them, zooms to
    // them and switches layer.
    Brisel_updateLayoutView(m_layoutViewName, m_ui->autoSelect_checkBox->isChecked(),
                            m_ui->autoCenter_checkBox->isChecked(), m_ui->autoZoom_checkBox->isChecked(),
                            m_ui->autoLayer_checkBox->isChecked(), pins);
}

void PinConnectionEditor::setNetTypeFilter(const QString &netType)
{
    // A net name of another type would leave the list empty: the name choice starts over.
    m_ui->netName_comboBox->setCurrentIndex(0);
    // Index 0 is "All" and -1 means a text not in the list; both clear the type filter. Any other
    // type filters on exactly that text.
    const bool all = m_ui->netType_comboBox->findText(netType) <= 0;
    m_pinsFilter->setExactFilter(PinConnectionUnconnectedPinsModel::NetTypeColumn, all ? QString() : netType);
}

void PinConnectionEditor::setNetNameFilter(const QString &netName)
{
    // A picked name is a name, not a pattern: A[1] and Net-(U1-Pad3) show exactly their pins.
    const bool all = m_ui->netName_comboBox->currentIndex() <= 0 || netName.isEmpty();
    // Index 0, or an empty text, clears the name filter.
    m_pinsFilter->setExactFilter(PinConnectionUnconnectedPinsModel::NetNameColumn, all ? QString() : netName);
}

void PinConnectionEditor::fillNetFilters()
{
    {
        // The blockers stop clear() and addItem() from calling the filter slots while the combos
        // are half filled; they are released when the block ends.
        const QSignalBlocker typeBlocker(m_ui->netType_comboBox);
        const QSignalBlocker nameBlocker(m_ui->netName_comboBox);
        m_ui->netType_comboBox->clear();
        m_ui->netType_comboBox->addItem(tr("All"));
        m_ui->netType_comboBox->addItems(NetTypes);
        m_ui->netName_comboBox->clear();
        m_ui->netName_comboBox->addItem(tr("All"));
        m_ui->netName_comboBox->addItems(m_pinsModel->netNames());
    }
    // Because the slots did not run, both exact filters are cleared here to match the "All" that
    // the combos now show.
    m_pinsFilter->setExactFilter(PinConnectionUnconnectedPinsModel::NetTypeColumn, QString());
    m_pinsFilter->setExactFilter(PinConnectionUnconnectedPinsModel::NetNameColumn, QString());
}

void PinConnectionEditor::alignSearchFilter()
{
    const QHeaderView *header = m_ui->treeView_UnconnectedPins->header();
    // Passes each column's width as if the header had just resized that column from 0.
    for (int column = 0; column < header->count(); ++column)
        m_ui->filter->resizeSection(column, 0, header->sectionSize(column));
}

void PinConnectionEditor::expandAndSort()
{
    PinConnectionView *tree = m_ui->treeView_PinConnection;
    // Every instance is left open, so its terms and connections show.
    tree->expandAll();
    tree->sortByColumn(PinConnectionModel::InstanceColumn, Qt::AscendingOrder);
}

} // namespace brisel

/*
 * Wires the nets table, its filter controls and buttons to a NetsProxyModel and a NetsTableView,
 * and swaps in a fresh NetsItemModel whenever setDesign is given a design. Entering the page has
 * the wizard retrieve the design; leaving it either way clears the selection and the host
 * highlighting. A rename shows a wait box between the model's aboutToChangeNetName and its success
 * or failure signal, with m_renaming telling whether a wait is open.
 */
#include "netspage.h"

#include "emsetupwizard.h"
#include "netsitemmodel.h"
#include "netsproxymodel.h"
#include "nettypecombodelegate.h"
#include "ui_netspage.h"
#include "waitbox.h"

#include "host/hostcommands.h"

#include <QHeaderView>
#include <QMessageBox>

namespace brisel {

NetsPage::NetsPage(QWidget *parent)
    : QWizardPage(parent)
    , m_ui(std::make_unique<Ui::NetsPage>())
    , m_wizard(qobject_cast<EMSetupWizard *>(parent))
    , m_proxy(new NetsProxyModel(this))
{
    m_ui->setupUi(this);
    m_ui->view->setModel(m_proxy);
    // Rows come in the layout view's order until the user sorts; no indicator claims otherwise.
    m_ui->view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Only type cells get the combo delegate; names are edited as plain text.
    m_ui->view->setItemDelegateForColumn(NetsItemModel::TypeColumn, new NetTypeComboDelegate(this));

    const QStringList labels = {tr("Type"), tr("Name")};
    m_ui->comboBox->addItems(labels);
    // The labels follow the Column order, so the combo index is the filter column; filtering
    // starts on Name.
    m_ui->comboBox->setCurrentIndex(int(labels.size()) - 1);
    m_proxy->setFilterKeyColumn(int(labels.size()) - 1);
    connect(m_ui->comboBox, &QComboBox::currentIndexChanged, m_proxy, &NetsProxyModel::setFilterKeyColumn);
    connect(m_ui->filterEdit, &QLineEdit::textChanged, m_proxy, &NetsProxyModel::setFilterRegExp);
    connect(m_ui->hide, &QCheckBox::stateChanged, m_proxy, &NetsProxyModel::setHideDisabled);
    connect(m_ui->highlight, &QCheckBox::stateChanged, m_ui->view, &NetsTableView::setHighlight);
    // stateChanged fires only on later changes, so the view takes the check box's first state
    // here.
    m_ui->view->setHighlight(m_ui->highlight->checkState());
    connect(m_ui->checkAll, &QPushButton::pressed, m_ui->view, &NetsTableView::checkAll);
    connect(m_ui->check, &QPushButton::pressed, m_ui->view, &NetsTableView::checkSelected);
    connect(m_ui->uncheck, &QPushButton::pressed, m_ui->view, &NetsTableView::uncheckSelected);
    connect(m_ui->uncheckAll, &QPushButton::pressed, m_ui->view, &NetsTableView::uncheckAll);
    connect(m_ui->select, &QPushButton::pressed, m_ui->view, &NetsTableView::setSelectionFromLayout);
    if (m_wizard)
        connect(m_ui->reset, &QPushButton::pressed, m_wizard, &EMSetupWizard::resetNets);

    // One wait box is made here and reused by every rename.
    m_renameBox = createWaitBox(tr("Updating net name. Please wait..."), this);
}

NetsPage::~NetsPage() = default;

void NetsPage::setDesign(const SharedDesignP &design)
{
    NetsItemModel *old = netsModel();
    auto *nets = new NetsItemModel(design, EMSetupWizard::layoutView(design), this);
    // The proxy moves to the new model before the old one is scheduled for deletion.
    m_proxy->setSourceModel(nets);
    // A rename re-reads the design from inside the old model's setData: it goes once that call is over.
    if (old)
        old->deleteLater();
    m_ui->filterEdit->clear();
    // The model emits info only on item changes, so its first status is set here.
    m_ui->info->setText(nets->statusText());
    connect(nets, &NetsItemModel::info, m_ui->info, &QLabel::setText);
    connect(nets, &NetsItemModel::aboutToChangeNetName, this, &NetsPage::aboutToChangeNetName);
    connect(nets, &NetsItemModel::netNameChanged, this, &NetsPage::netNameChanged);
    // The wizard's own netNameChanged is connected here, after the page's, for each new model; the
    // old model's connections go with it.
    if (m_wizard)
        connect(nets, &NetsItemModel::netNameChanged, m_wizard, &EMSetupWizard::netNameChanged);
    connect(nets, &NetsItemModel::netNameChangeFailed, this, &NetsPage::netNameChangeFailed);
    connect(nets, &NetsItemModel::netTypeChangeFailed, this, &NetsPage::netTypeChangeFailed);
}

NetsItemModel *NetsPage::netsModel() const
{
    return m_proxy->netsModel();
}

NetsTableView *NetsPage::view() const
{
    return m_ui->view;
}

void NetsPage::initializePage()
{
    if (m_wizard)
        m_wizard->retrieveDesign();
    // The selection is cleared after the design is retrieved and shown.
    m_ui->view->clearSelection();
}

void NetsPage::cleanupPage()
{
    m_ui->view->clearSelection();
    // Going Back drops the host highlighting of this design.
    if (m_wizard)
        Brisel_clearHighlighting(m_wizard->designName());
    QWizardPage::cleanupPage();
}

bool NetsPage::validatePage()
{
    m_ui->view->clearSelection();
    if (m_wizard)
        m_wizard->clearHighlighting();
    // Leaving forward is never refused.
    return true;
}

void NetsPage::aboutToChangeNetName()
{
    // The flag lets endRenameWait close only a wait that was opened.
    beginWait(m_renameBox);
    m_renaming = true;
}

void NetsPage::netNameChanged()
{
    endRenameWait();
}

void NetsPage::netNameChangeFailed(const QString &message)
{
    // The wait ends before the warning, which waits for the user, not for the host.
    endRenameWait();
    QMessageBox::warning(this, tr("Editing the net name"), message);
}

void NetsPage::netTypeChangeFailed(const QString &message)
{
    // Retypes open no wait box, so only the warning is shown.
    QMessageBox::warning(this, tr("Editing the net type"), message);
}

void NetsPage::endRenameWait()
{
    // A rename refused before the host was asked never started to wait.
    if (!m_renaming)
        return;
    // The flag is cleared before the box closes, so a second end call does nothing.
    m_renaming = false;
    endWait(m_renameBox);
}

} // namespace brisel

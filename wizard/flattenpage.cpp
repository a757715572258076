/*
 * Fills the flatten table from the host's item definitions and, when the page is committed, asks
 * the host to flatten the checked cells. The table shows an ItemDefsModel through a sort proxy;
 * loadItemDefs swaps that model, and validatePage reloads it after a failed flatten so the user
 * sees the host's present state before retrying.
 */
#include "flattenpage.h"

#include "itemdefsmodel.h"
#include "ui_flattenpage.h"

#include "host/hostcommands.h"

#include <QHeaderView>
#include <QMessageBox>
#include <QSortFilterProxyModel>

namespace brisel {

FlattenPage::FlattenPage(QWidget *parent)
    : QWizardPage(parent)
    , m_ui(std::make_unique<Ui::FlattenPage>())
    , m_proxy(new QSortFilterProxyModel(this))
{
    m_ui->setupUi(this);
    m_ui->tableView->setModel(m_proxy);
    // Rows come in the host's order until the user sorts; no indicator claims otherwise.
    m_ui->tableView->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // As a commit page, once Next succeeds the wizard gives no Back to it, since the host has
    // already flattened the cells.
    setCommitPage(true);
}

FlattenPage::~FlattenPage() = default;

void FlattenPage::loadItemDefs(const QString &designName)
{
    m_designName = designName;
    const QStringList itemDefs = Brisel_getItemDefs(designName);
    // A design without definitions leaves the previous model in place; only the flag records that
    // there is nothing to flatten.
    if (itemDefs.isEmpty()) {
        m_nothingToFlatten = true;
        return;
    }
    m_nothingToFlatten = false;
    ItemDefsModel *old = m_model;
    m_model = new ItemDefsModel(itemDefs, this);
    // The proxy moves to the new model before the old one is deleted, so it never holds a deleted
    // source.
    m_proxy->setSourceModel(m_model);
    delete old;
}

bool FlattenPage::validatePage()
{
    const QStringList checked = m_model ? m_model->checkedItemDefs() : QStringList();
    // Nothing checked means nothing for the host to do, and the page may be left.
    if (checked.isEmpty())
        return true;
    if (Brisel_flattenItemDefs(m_designName, checked))
        return true;
    QMessageBox::warning(this, title(),
                         tr("One or more components could not be flattened. The table will be refreshed to "
                            "reflect the current state."),
                         QMessageBox::Ok);
    // Reloading shows what the host now holds; returning false keeps the wizard on this page.
    loadItemDefs(m_designName);
    return false;
}

} // namespace brisel

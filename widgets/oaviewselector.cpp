/*
 * A dialog listing view names in a tree; its OK and Cancel buttons accept or reject it, and the
 * caller reads the choice through selectedView.
 */
#include "oaviewselector.h"
#include "ui_oaviewselector.h"

#include <QPushButton>
#include <QTreeWidget>

namespace brisel {

OaViewSelector::OaViewSelector(const QStringList &viewNames, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::OaViewSelector>())
{
    m_ui->setupUi(this);
    connect(m_ui->ok_pushButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->cancel_pushButton, &QPushButton::clicked, this, &QDialog::reject);
    fill(viewNames);
}

OaViewSelector::~OaViewSelector() = default;

QString OaViewSelector::selectedView() const
{
    const QList<QTreeWidgetItem *> items = m_ui->treeWidget->selectedItems();
    // Only column 0 is read, and with several selected items only the first counts.
    return items.isEmpty() ? QString() : items.first()->text(0);
}

void OaViewSelector::fill(const QStringList &viewNames)
{
    QTreeWidget *tree = m_ui->treeWidget;
    tree->clear();
    for (const QString &name : viewNames) {
        auto *item = new QTreeWidgetItem(tree, QStringList{name});
        // A count of 1 means the first name was just added, so only the first item is selected and
        // made current. An empty list leaves nothing selected.
        if (tree->topLevelItemCount() == 1) {
            item->setSelected(true);
            tree->setCurrentItem(item);
        }
    }
}

} // namespace brisel

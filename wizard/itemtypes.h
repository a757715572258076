#pragma once

#include <QStandardItem>

namespace brisel {

// Item types of the wizard's item classes, so that a model can tell its items apart by type().
enum WizardItemType {
    NetsItemType = QStandardItem::UserType + 1,
    NetTypeItemType = QStandardItem::UserType + 2,
    NetNameItemType = QStandardItem::UserType + 3,
    ComponentsItemType = QStandardItem::UserType + 4,
    ComponentItemType = QStandardItem::UserType + 5,
    TermsItemType = QStandardItem::UserType + 6,
    TermItemType = QStandardItem::UserType + 7,
    PinItemType = QStandardItem::UserType + 8,
    LayerIdItemType = QStandardItem::UserType + 9
};

} // namespace brisel

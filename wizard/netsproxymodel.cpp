/*
 * Filters and sorts the rows of the nets item model for the nets table. A row is shown only if
 * both the disabled-net check and the base class's regular expression on the key column let it
 * through. Strings sort in natural order first, then by locale or case rules. Highlight requests
 * go to the host for the layout view that the source model names.
 */
#include "netsproxymodel.h"

#include "naturalorder.h"
#include "netsitemmodel.h"

#include "host/hostcommands.h"
#include "model/net.h"

#include <QRegularExpression>

namespace brisel {

NetsProxyModel::NetsProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
}

NetsItemModel *NetsProxyModel::netsModel() const
{
    // Null when no source model is set or it is not a NetsItemModel, and highlightNames then does
    // nothing.
    return qobject_cast<NetsItemModel *>(sourceModel());
}

void NetsProxyModel::highlightNames(const QStringList &selected, const QStringList &deselected)
{
    // Without nets there is no layout view to talk about.
    const NetsItemModel *nets = netsModel();
    if (!nets)
        return;
    if (selected.isEmpty() && deselected.isEmpty())
        Brisel_clearHighlighting(nets->layoutViewName());
    else
        Brisel_highlightNets(nets->layoutViewName(), selected, deselected);
}

void NetsProxyModel::setFilterKeyColumn(int column)
{
    // Only forwards to the base class; being declared among the slots lets a signal drive it.
    QSortFilterProxyModel::setFilterKeyColumn(column);
}

void NetsProxyModel::setHideDisabled(int state)
{
    // Only a full check hides; Qt::PartiallyChecked counts as off.
    m_hideDisabled = state == Qt::Checked;
    // Re-runs filterAcceptsRow for every source row with the new setting.
    invalidateFilter();
}

void NetsProxyModel::setFilterRegExp(const QString &pattern)
{
    // Keeps the current pattern options, such as case insensitivity, across pattern changes.
    QRegularExpression expression(pattern, filterRegularExpression().patternOptions());
    if (!expression.isValid())
        expression.setPattern(QRegularExpression::escape(pattern));
    setFilterRegularExpression(expression);
}

bool NetsProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (m_hideDisabled) {
        const QModelIndex typeIndex = sourceModel()->index(sourceRow, NetsItemModel::TypeColumn, sourceParent);
        const SharedNetP net = typeIndex.data(NetsItemModel::NetRole).value<SharedNetP>();
        // A row whose type cell carries no net is never hidden here.
        if (net && !net->enabled)
            return false;
    }
    return QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent);
}

bool NetsProxyModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const QVariant leftData = left.data(sortRole());
    const QVariant rightData = right.data(sortRole());
    if (leftData.userType() == QMetaType::QString && rightData.userType() == QMetaType::QString) {
        const QString leftText = leftData.toString();
        const QString rightText = rightData.toString();
        // When naturalLessThan gives no answer, the plain comparisons below decide.
        if (const std::optional<bool> natural = naturalLessThan(leftText, rightText))
            return *natural;
        if (isSortLocaleAware())
            return leftText.localeAwareCompare(rightText) < 0;
        return leftText.compare(rightText, sortCaseSensitivity()) < 0;
    }
    // Mixed or non-string data, such as a number against a string, sorts by the base class's
    // rules.
    return QSortFilterProxyModel::lessThan(left, right);
}

} // namespace brisel

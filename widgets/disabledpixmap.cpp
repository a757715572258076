#include "disabledpixmap.h"

#include <QApplication>
#include <QIcon>
#include <QStyle>

namespace brisel {

QPixmap disabledPixmap(const QIcon &icon)
{
    if (icon.isNull())
        return QPixmap();
    const QList<QSize> sizes = icon.availableSizes();
    if (!sizes.isEmpty())
        return icon.pixmap(sizes.first(), QIcon::Disabled, QIcon::Off);
    // The SVG engine lists no sizes; without this every drawn icon would vanish when disabled.
    const int extent = qApp ? QApplication::style()->pixelMetric(QStyle::PM_SmallIconSize) : 16;
    return icon.pixmap(QSize(extent, extent), QIcon::Disabled, QIcon::Off);
}

} // namespace brisel

#pragma once

#include <QPixmap>

QT_BEGIN_NAMESPACE
class QIcon;
QT_END_NAMESPACE

namespace brisel {

// The icon's disabled pixmap (state off) at the first size it offers. A scalable icon (SVG) offers no
// sizes: it is drawn at the style's small icon size. A null icon gives an empty pixmap.
QPixmap disabledPixmap(const QIcon &icon);

} // namespace brisel

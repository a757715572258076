/*
 * A line edit that first paints normally, then, while empty and unfocused, draws an italic
 * "Search" hint in the pen colour at half opacity.
 */
#include "searchlineedit.h"

#include <QFontInfo>
#include <QPainter>

namespace brisel {

namespace {
// The hint's family; hosts without it get the widget's own font.
const QString HintFontFamily = QStringLiteral("DejaVu Sans");
}

SearchLineEdit::SearchLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
}

void SearchLineEdit::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    if (!text().isEmpty() || hasFocus())
        return;

    QPainter painter(this);
    QFont hintFont = painter.font();
    hintFont.setFamily(HintFontFamily);
    // When the family has no exact match, the hint falls back to the painter's own font.
    if (!QFontInfo(hintFont).exactMatch())
        hintFont = painter.font();
    hintFont.setItalic(true);
    painter.setFont(hintFont);
    QColor color = painter.pen().color();
    color.setAlpha(128);
    painter.setPen(color);
    // The hint starts 12 pixels from the left, with its baseline 4 pixels below the vertical
    // middle.
    painter.drawText(12, height() / 2 + 4, tr("Search"));
}

} // namespace brisel

/*
 * A top-level window framing a LayoutCanvas, with a title line, a checkable list of layers and two
 * status labels. The canvas's net clicks are passed on as the window's own netClicked signal, and
 * its cursor moves are shown as coordinates. Unchecking a layer sends the names of all unchecked
 * layers to the canvas as its hidden set. setDesign and setMarks hand the board and marks to the
 * canvas, then rebuild the status text from the canvas's marks.
 */
#include "layoutwindow.h"

#include "layoutcanvas.h"
#include "layoutrenderer.h"
#include "tarnhost/workspace/board.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>

namespace tarnhost {

namespace {

using namespace Qt::StringLiterals;

QIcon swatch(const QColor &color)
{
    // A 14 px transparent square holds a rounded swatch with a darker rim, used as a layer item's
    // icon.
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(color.darker(160));
    painter.setBrush(color);
    painter.drawRoundedRect(QRectF(1.5, 1.5, 11, 11), 2, 2);
    return QIcon(pixmap);
}

// The first few names of a set, sorted, for a status line.
QString someNames(const QSet<QString> &names)
{
    // Names are sorted, so the line is the same whatever the set's order. Six names give the first
    // four and "and 2 more".
    QStringList sorted(names.cbegin(), names.cend());
    std::sort(sorted.begin(), sorted.end());
    constexpr int shown = 4;
    if (sorted.size() <= shown)
        return sorted.join(", "_L1);
    return LayoutWindow::tr("%1 and %2 more").arg(sorted.mid(0, shown).join(", "_L1)).arg(sorted.size() - shown);
}

} // namespace

LayoutWindow::LayoutWindow(QWidget *parent)
    : QWidget(parent, Qt::Window),
      m_canvas(new LayoutCanvas(this)),
      m_title(new QLabel(this)),
      m_layers(new QListWidget(this)),
      m_position(new QLabel(this)),
      m_status(new QLabel(this))
{
    setObjectName(u"tarnhostLayout"_s);
    setWindowTitle(tr("Layout"));
    m_title->setObjectName(u"title"_s);
    m_layers->setObjectName(u"layers"_s);
    m_position->setObjectName(u"position"_s);
    m_status->setObjectName(u"status"_s);

    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    m_layers->setFixedWidth(150);
    // The list never takes keyboard focus, so clicking a layer leaves focus where it was.
    m_layers->setFocusPolicy(Qt::NoFocus);
    m_position->setMinimumWidth(260);
    m_status->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Plain text keeps a net or component name containing markup characters from being read as
    // rich text.
    m_status->setTextFormat(Qt::PlainText);

    auto *side = new QVBoxLayout;
    auto *layersLabel = new QLabel(tr("Layers"), this);
    side->addWidget(layersLabel);
    side->addWidget(m_layers, 1);
    auto *middle = new QHBoxLayout;
    middle->addWidget(m_canvas, 1);
    middle->addLayout(side);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_position);
    bottom->addWidget(m_status, 1);
    auto *layout = new QVBoxLayout(this);
    // The window keeps no minimum size of its own: platforms without window managers warn about one.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(m_title);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);

    // The canvas's signal is forwarded as the window's own signal.
    connect(m_canvas, &LayoutCanvas::netClicked, this, &LayoutWindow::netClicked);
    connect(m_canvas, &LayoutCanvas::cursorMoved, this, &LayoutWindow::showCursor);
    connect(m_layers, &QListWidget::itemChanged, this, &LayoutWindow::layerToggled);
    resize(1100, 720);
    m_position->setText(tr("Click copper to select its net; wheel zooms, drag pans, F fits"));
    // The initial status line reads "Nothing highlighted or selected".
    showMarks();
}

LayoutWindow::~LayoutWindow() = default;

void LayoutWindow::setDesign(const QString &design, std::shared_ptr<const Board> board)
{
    m_design = design;
    setWindowTitle(tr("Layout: %1").arg(design));
    if (board) {
        m_title->setText(tr("%1    %2 copper layers, %3 nets, %4 footprints, %5 tracks, %6 vias")
                             .arg(design)
                             .arg(board->copperLayers.size())
                             .arg(board->nets.size())
                             .arg(board->footprints.size())
                             .arg(board->tracks.size())
                             .arg(board->vias.size()));
    } else {
        m_title->setText(design);
    }
    // This is compared before setBoard replaces the canvas's board. The layer list, and with it
    // the user's choice of hidden layers, survives only when the same board object is set again. A
    // null board counts as new and empties the list.
    const bool sameBoard = board && board.get() == m_canvas->board();
    m_canvas->setBoard(std::move(board));
    if (!sameBoard)
        fillLayers();
    showMarks();
}

void LayoutWindow::setMarks(const LayoutMarks &marks)
{
    m_canvas->setMarks(marks);
    showMarks();
}

void LayoutWindow::fillLayers()
{
    // The blocker keeps each added and checked item from calling layerToggled. The hidden set is
    // instead reset once at the end, to match the all-checked list.
    const QSignalBlocker blocker(m_layers);
    m_layers->clear();
    const Board *board = m_canvas->board();
    if (!board)
        return;
    const auto add = [this](const QString &name, const QColor &color) {
        auto *item = new QListWidgetItem(swatch(color), name, m_layers);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    };
    // The item texts are what layerToggled sends as hidden names, so they must match the layer
    // names the renderer checks. The swatch colours are the renderer's, without alpha.
    for (const QString &layer : board->copperLayers)
        add(layer, LayoutRenderer::layerColor(*board, layer));
    add(u"F.SilkS"_s, QColor(225, 225, 225));
    add(u"B.SilkS"_s, QColor(150, 150, 200));
    add(u"Edge.Cuts"_s, QColor(232, 212, 92));
    m_canvas->setHiddenLayers({});
}

void LayoutWindow::layerToggled(QListWidgetItem *)
{
    QSet<QString> hidden;
    // The hidden set is rebuilt from every item's check state, so the toggled item itself is not
    // needed.
    for (int i = 0; i < m_layers->count(); ++i) {
        if (m_layers->item(i)->checkState() != Qt::Checked)
            hidden.insert(m_layers->item(i)->text());
    }
    m_canvas->setHiddenLayers(hidden);
}

void LayoutWindow::showCursor(const QPointF &point, const QString &net)
{
    // Coordinates are in board millimetres with three decimals. A net is added only when the
    // cursor is over copper.
    QString text = tr("x %1  y %2 mm").arg(point.x(), 0, 'f', 3).arg(point.y(), 0, 'f', 3);
    if (!net.isEmpty())
        text += tr("    net %1").arg(net);
    m_position->setText(text);
}

void LayoutWindow::showMarks()
{
    const LayoutMarks &marks = m_canvas->marks();
    // Each set that is not empty adds one part, and the parts are joined by wide spaces.
    QStringList parts;
    if (!marks.highlightedNets.isEmpty())
        parts << tr("Highlighted nets: %1").arg(someNames(marks.highlightedNets));
    if (!marks.highlightedComponents.isEmpty())
        parts << tr("Highlighted components: %1").arg(someNames(marks.highlightedComponents));
    if (!marks.highlightedPins.isEmpty())
        parts << tr("Highlighted pins: %1").arg(someNames(marks.highlightedPins));
    if (!marks.selectedNets.isEmpty())
        parts << tr("Selected nets: %1").arg(someNames(marks.selectedNets));
    if (!marks.selectedComponents.isEmpty())
        parts << tr("Selected components: %1").arg(someNames(marks.selectedComponents));
    if (!marks.selectedPins.isEmpty())
        parts << tr("Selected pins: %1").arg(someNames(marks.selectedPins));
    m_status->setText(parts.isEmpty() ? tr("Nothing highlighted or selected") : parts.join("    "_L1));
}

} // namespace tarnhost

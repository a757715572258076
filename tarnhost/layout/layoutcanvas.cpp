/*
 * Shows a board on screen and lets the user move around it and pick nets. The view is a centre
 * point in board coordinates plus a scale in pixels per millimetre. boardToWidget turns these into
 * the transform used for painting, hit testing and cursor reports. A LayoutRenderer is built
 * afresh from the board, marks and hidden layers for each paint and each hit test, so changing any
 * of them needs only a repaint. Until the view is zoomed, panned or moved with showArea, it stays
 * fitted to the whole board and refits on resize.
 */
#include "layoutcanvas.h"

#include "layoutrenderer.h"
#include "tarnhost/workspace/board.h"
#include "tarnhost/workspace/boardgeometry.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

namespace tarnhost {

namespace {

constexpr int clickSlop = 4;          // pixels a press may move and still be a click
constexpr double wheelStep = 1.25;
constexpr double minimumScale = 0.05;  // pixels per millimetre
constexpr double maximumScale = 2000;

} // namespace

LayoutCanvas::LayoutCanvas(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("canvas"));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // With this attribute the widget must paint every pixel itself, which is why the no-board
    // branch of paintEvent fills the whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(320, 240);
}

LayoutCanvas::~LayoutCanvas() = default;

void LayoutCanvas::setBoard(std::shared_ptr<const Board> board)
{
    // Handing over the same board object again keeps the current view; a different board, or the
    // first one, is fitted.
    const bool sameBoard = board && m_board && board.get() == m_board.get();
    m_board = std::move(board);
    if (!sameBoard)
        fitToBoard();
    update();
}

void LayoutCanvas::setMarks(const LayoutMarks &marks)
{
    if (marks == m_marks)
        return;
    m_marks = marks;
    update();
}

void LayoutCanvas::setHiddenLayers(const QSet<QString> &layers)
{
    m_hidden = layers;
    update();
}

QTransform LayoutCanvas::boardToWidget() const
{
    QTransform transform;
    // The centre goes to the widget's middle. With a 200 by 100 widget, scale 2 and centre (10,
    // 5), board point (20, 5) lands at (120, 50).
    transform.translate(width() / 2.0, height() / 2.0);
    transform.scale(m_scale, m_scale);
    transform.translate(-m_centre.x(), -m_centre.y());
    return transform;
}

void LayoutCanvas::fitToBoard()
{
    // Without a board or a size there is nothing to fit to, and the pending flag makes resizeEvent
    // try again.
    if (!m_board || width() <= 0 || height() <= 0) {
        m_fitPending = true;
        return;
    }
    QRectF area = m_board->bounds();
    // A board with nothing on it has no valid bounds, so a 100 by 100 square sets the view
    // instead.
    if (!area.isValid())
        area = QRectF(0, 0, 100, 100);
    showArea(area, true);
    // Until the user zooms or pans, a resized window shows the whole board again.
    m_fitPending = true;
}

void LayoutCanvas::showArea(const QRectF &area, bool zoom)
{
    m_centre = area.center();
    if (zoom) {
        // Some room around the area; a point or a line still gets a sensible scale.
        const double w = std::max(area.width(), 1.0) * 1.08;
        const double h = std::max(area.height(), 1.0) * 1.08;
        // For a 100 by 50 area in a 640 by 480 widget, w = 108 and h = 54, and min(640/108,
        // 480/54) gives about 5.93 pixels per millimetre.
        m_scale = std::clamp(std::min(width() / w, height() / h), minimumScale, maximumScale);
    }
    // Any explicit area ends the fitted state; fitToBoard sets it again right after calling this.
    m_fitPending = false;
    update();
}

QString LayoutCanvas::netAt(const QPoint &position) const
{
    if (!m_board)
        return QString();
    const QPointF point = boardToWidget().inverted().map(QPointF(position));
    // The renderer answers with a net index for the board point under the pixel, and the board
    // turns that index into a name.
    return m_board->netName(LayoutRenderer(*m_board, m_marks, m_hidden).netAt(point));
}

bool LayoutCanvas::clickablePoint(const QString &net, QPointF *point) const
{
    if (!m_board)
        return false;
    const int index = m_board->netIndex(net);
    if (index < 0)
        return false;
    // A point counts only if the renderer's own hit test there returns this net, so items on
    // hidden layers or covered by others are passed over. Pads are tried first, then vias, then
    // track midpoints (an arc's stored middle point), then zone fills. *point is written only for
    // the point returned.
    const LayoutRenderer renderer(*m_board, m_marks, m_hidden);
    const auto accept = [&](const QPointF &candidate) {
        if (renderer.netAt(candidate) != index)
            return false;
        *point = candidate;
        return true;
    };
    for (const Footprint &footprint : m_board->footprints) {
        for (const Pad &pad : footprint.pads) {
            if (pad.net == index && accept(pad.position))
                return true;
        }
    }
    for (const Via &via : m_board->vias) {
        if (via.net == index && accept(via.position))
            return true;
    }
    for (const Track &track : m_board->tracks) {
        if (track.net == index && accept(track.isArc ? track.mid : (track.start + track.end) / 2))
            return true;
    }
    // Areas: the first point of a coarse grid over each fill that lies on the net.
    for (const Zone &zone : m_board->zones) {
        if (zone.net != index)
            continue;
        for (const QPolygonF &fill : zone.fills) {
            const QRectF box = fill.boundingRect();
            // 24 steps give 23 by 23 interior grid points in each fill's bounding box.
            constexpr int steps = 24;
            for (int i = 1; i < steps; ++i) {
                for (int j = 1; j < steps; ++j) {
                    if (accept(QPointF(box.left() + box.width() * i / steps, box.top() + box.height() * j / steps)))
                        return true;
                }
            }
        }
    }
    return false;
}

void LayoutCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!m_board) {
        painter.fillRect(rect(), LayoutRenderer::background());
        painter.setPen(QColor(160, 160, 160));
        painter.drawText(rect(), Qt::AlignCenter, tr("No design"));
        return;
    }
    LayoutRenderer(*m_board, m_marks, m_hidden).paint(&painter, boardToWidget(), QRectF(rect()));
}

void LayoutCanvas::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Keeps the whole board in view through resizes until the view is changed by hand.
    if (m_fitPending)
        fitToBoard();
}

void LayoutCanvas::wheelEvent(QWheelEvent *event)
{
    // One notch reports 120, and finer wheels report fractions of it. Events with no vertical part
    // are ignored without being accepted.
    const double steps = event->angleDelta().y() / 120.0;
    if (steps == 0)
        return;
    // Zoom about the cursor: the board point under it stays there.
    const QPointF cursor = event->position();
    const QPointF before = boardToWidget().inverted().map(cursor);
    // One notch up multiplies the scale by 1.25, so 4 becomes 5; one notch down divides by it.
    m_scale = std::clamp(m_scale * std::pow(wheelStep, steps), minimumScale, maximumScale);
    m_fitPending = false;
    const QPointF after = boardToWidget().inverted().map(cursor);
    m_centre += before - after;
    update();
    event->accept();
}

void LayoutCanvas::mousePressEvent(QMouseEvent *event)
{
    // Any button records the press; move and release decide whether it becomes a drag or a click.
    m_pressPosition = event->position().toPoint();
    m_pressCentre = m_centre;
    m_dragging = false;
    event->accept();
}

void LayoutCanvas::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint position = event->position().toPoint();
    if (event->buttons() & (Qt::LeftButton | Qt::MiddleButton)) {
        // Up to 4 pixels of combined horizontal and vertical movement still counts as a click.
        // Once that is exceeded, the press stays a drag until release.
        if ((position - m_pressPosition).manhattanLength() > clickSlop)
            m_dragging = true;
        if (m_dragging) {
            m_fitPending = false;
            // The centre is computed from where the press started, not from the last move, so
            // errors do not add up. Dragging 50 pixels right at 5 pixels per millimetre puts the
            // centre 10 mm left of where it was, and the board follows the cursor.
            m_centre = m_pressCentre - QPointF(position - m_pressPosition) / m_scale;
            update();
        }
    }
    // With mouse tracking on, this also runs for plain hovering and reports the board point and
    // the net under the cursor.
    if (m_board)
        emit cursorMoved(boardToWidget().inverted().map(event->position()), netAt(position));
}

void LayoutCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && !m_dragging) {
        // Ctrl or Shift sets the signal's add flag; a middle-button click emits nothing.
        const bool add = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
        emit netClicked(netAt(event->position().toPoint()), add);
    }
    m_dragging = false;
    event->accept();
}

void LayoutCanvas::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_F:
    case Qt::Key_Home:
        fitToBoard();
        break;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        m_fitPending = false;
        // Keys zoom about the view centre, which stays put, by the same 1.25 factor as one wheel
        // notch.
        m_scale = std::min(m_scale * wheelStep, maximumScale);
        update();
        break;
    case Qt::Key_Minus:
        m_fitPending = false;
        m_scale = std::max(m_scale / wheelStep, minimumScale);
        update();
        break;
    default:
        // Other keys go to QWidget, which ignores them so they pass on to the parent.
        QWidget::keyPressEvent(event);
    }
}

} // namespace tarnhost

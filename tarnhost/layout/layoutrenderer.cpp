/*
 * Paints a board with a QPainter in board millimetres, and finds which net lies under a board
 * point. The constructor turns the marks' net names into net indices once, so every pass compares
 * integers. paint lays down back silkscreen, the copper layers in drawingOrder, front silkscreen
 * and the edge. When anything is highlighted, it dims that picture and repaints only the
 * highlighted copper, brighter, through the same paintCopper with a filtering Pass. Selection
 * outlines and reference labels are drawn last. netAt walks the copper from the top down, in the
 * reverse of the order paintCopper draws it. The renderer holds references to the board and the
 * marks, so both must outlive it.
 */
#include "layoutrenderer.h"

#include "tarnhost/workspace/board.h"
#include "tarnhost/workspace/boardgeometry.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace tarnhost {

namespace {

using namespace Qt::StringLiterals;

// The colour is taken by value, so the caller's colour keeps its own alpha.
QColor withAlpha(QColor color, int alpha)
{
    color.setAlpha(alpha);
    return color;
}

QRectF trackBounds(const Track &track)
{
    QRectF box = QRectF(track.start, track.end).normalized();
    if (track.isArc)
        box = box.united(QRectF(track.mid, QSizeF(0, 0)));
    const double half = track.width / 2;
    return box.adjusted(-half, -half, half, half);
}

// A footprint with no pads leaves the box invalid, so it falls back to a zero-size rect at the
// footprint's position, which still gives callers a centre.
QRectF padsBounds(const Footprint &footprint)
{
    QRectF box;
    for (const Pad &pad : footprint.pads)
        box = box.united(pad.polygon.boundingRect());
    return box.isValid() ? box : QRectF(footprint.position, QSizeF(0, 0));
}

// An arc is flattened by geometry::arcThrough into a polyline through its start, mid and end
// points.
void drawTrack(QPainter *painter, const Track &track)
{
    if (track.isArc)
        painter->drawPolyline(geometry::arcThrough(track.start, track.mid, track.end));
    else
        painter->drawLine(track.start, track.end);
}

// More than one layer or any drill makes a pad a through pad. paintCopper draws these pads after
// every copper layer, and netAt tests them before any layer.
bool isThrough(const Pad &pad)
{
    return pad.layers.size() > 1 || !pad.drill.isEmpty();
}

} // namespace

// A name in the marks that no board net has is dropped. Two nets with the same name both get
// marked.
LayoutRenderer::LayoutRenderer(const Board &board, const LayoutMarks &marks, const QSet<QString> &hiddenLayers)
    : m_board(board), m_marks(marks), m_hidden(hiddenLayers)
{
    for (int i = 0; i < board.nets.size(); ++i) {
        if (marks.highlightedNets.contains(board.nets.at(i).name))
            m_highlightedNets.insert(i);
        if (marks.selectedNets.contains(board.nets.at(i).name))
            m_selectedNets.insert(i);
    }
}

QColor LayoutRenderer::background()
{
    return QColor(14, 17, 22);
}

QColor LayoutRenderer::throughHoleColor()
{
    return QColor(214, 176, 70);
}

// Front and back copper have fixed colours. Every other layer takes a colour from a six-entry
// cycle, by its index in copperLayers minus one. Index 1 gives inner[0], index 6 gives inner[5],
// and index 7 wraps to inner[0]. A layer missing from the list (index -1) is clamped to 0 and also
// gets inner[0].
QColor LayoutRenderer::layerColor(const Board &board, const QString &layer)
{
    static const QColor inner[] = {QColor(226, 186, 52), QColor(62, 190, 122), QColor(186, 92, 212),
                                   QColor(72, 206, 216), QColor(232, 132, 62), QColor(152, 202, 62)};
    if (layer == "F.Cu"_L1)
        return QColor(214, 62, 62);
    if (layer == "B.Cu"_L1)
        return QColor(72, 132, 232);
    const qsizetype index = board.copperLayers.indexOf(layer);
    return inner[std::max<qsizetype>(0, index - 1) % std::size(inner)];
}

QStringList LayoutRenderer::drawingOrder() const
{
    // Reversing puts the list's last layer first in the painting order, so the list's first layer
    // is painted last, on top.
    QStringList order = m_board.copperLayers;
    std::reverse(order.begin(), order.end());
    // removeOne succeeds only if the front layer is in the list, so an empty or unknown frontLayer
    // leaves the order unchanged.
    if (order.removeOne(m_marks.frontLayer))
        order << m_marks.frontLayer;
    return order;
}

void LayoutRenderer::paint(QPainter *painter, const QTransform &boardToDevice, const QRectF &deviceRect) const
{
    painter->save();
    painter->fillRect(deviceRect, background());
    painter->setRenderHint(QPainter::Antialiasing);
    // For a uniform scale s, the determinant is s², so its root is device pixels per millimetre.
    // At 4 px/mm, pixel is 0.25 mm. The clamp keeps a degenerate transform from dividing by zero.
    const double scale = std::max(1e-9, std::sqrt(std::abs(boardToDevice.determinant())));
    const double pixel = 1.0 / scale;
    // The view is mapped back to board coordinates and grown by 1 mm on each side, so items that
    // straddle the edge are not culled.
    const QRectF visible = boardToDevice.inverted().mapRect(deviceRect).adjusted(-1, -1, 1, 1);
    painter->setTransform(boardToDevice);

    paintGraphics(painter, u"B.SilkS"_s, QColor(150, 150, 200, 90), pixel);
    // The first pass accepts every net and every pad, and draws them dim.
    paintCopper(painter, visible, pixel, Pass{[](int) { return true; }, [](const Footprint &, const Pad &) { return true; }, false});
    paintGraphics(painter, u"F.SilkS"_s, QColor(225, 225, 225, 150), pixel);
    paintGraphics(painter, u"Edge.Cuts"_s, QColor(232, 212, 92), pixel);

    if (m_marks.hasHighlight()) {
        // The highlighted items bright over the dimmed board.
        painter->resetTransform();
        painter->fillRect(deviceRect, QColor(0, 0, 0, 165));
        painter->setTransform(boardToDevice);
        // The edge is drawn again at lower alpha, so the outline still shows through the
        // darkening.
        paintGraphics(painter, u"Edge.Cuts"_s, QColor(232, 212, 92, 140), pixel);
        // A pad counts as highlighted through its net, its footprint or its own pin name.
        const auto highlightedPad = [this](const Footprint &footprint, const Pad &pad) {
            return m_highlightedNets.contains(pad.net) || m_marks.highlightedComponents.contains(footprint.name)
                || m_marks.highlightedPins.contains(footprint.pinName(pad));
        };
        // This second, bright pass draws zones, tracks and vias only for highlighted nets, over
        // the dimmed first pass.
        paintCopper(painter, visible, pixel,
                    Pass{[this](int net) { return m_highlightedNets.contains(net); }, highlightedPad, true});
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(QColor(255, 128, 224), 1.5 * pixel, Qt::DashLine));
        for (const Footprint &footprint : m_board.footprints) {
            if (m_marks.highlightedComponents.contains(footprint.name)) {
                // Margins are given in pixels and converted to millimetres, so the box sits 4 px
                // out from the pads at any zoom.
                const double margin = 4 * pixel;
                painter->drawRect(padsBounds(footprint).adjusted(-margin, -margin, margin, margin));
            }
        }
    }
    // Outlines are drawn in board coordinates. The transform is then reset because labels are laid
    // out in device pixels.
    paintOutlines(painter, visible, pixel);
    painter->resetTransform();
    paintReferences(painter, boardToDevice, deviceRect, scale);
    painter->restore();
}

void LayoutRenderer::paintCopper(QPainter *painter, const QRectF &visible, double pixel, const Pass &pass) const
{
    const int zoneAlpha = pass.bright ? 170 : 105;
    const int trackAlpha = pass.bright ? 255 : 225;
    // Each layer is drawn as zones first, then tracks, then single-layer pads, so pads end up
    // above tracks and tracks above zones.
    for (const QString &layer : drawingOrder()) {
        if (!visibleLayer(layer))
            continue;
        QColor color = layerColor(m_board, layer);
        if (pass.bright)
            color = color.lighter(140);

        painter->setPen(Qt::NoPen);
        painter->setBrush(withAlpha(color, zoneAlpha));
        for (const Zone &zone : m_board.zones) {
            if (zone.layer != layer || !pass.net(zone.net))
                continue;
            for (const QPolygonF &fill : zone.fills) {
                if (fill.boundingRect().intersects(visible))
                    painter->drawPolygon(fill, Qt::OddEvenFill);
            }
            // A zone with an outline but no computed fill is shown as a dashed outline. The pen
            // and brush are then put back so the next zone fills normally.
            if (zone.fills.isEmpty() && !zone.outline.isEmpty()) {
                painter->setPen(QPen(withAlpha(color, 160), pixel, Qt::DashLine));
                painter->setBrush(Qt::NoBrush);
                painter->drawPolygon(zone.outline);
                painter->setPen(Qt::NoPen);
                painter->setBrush(withAlpha(color, zoneAlpha));
            }
        }

        QPen trackPen(withAlpha(color, trackAlpha));
        trackPen.setCapStyle(Qt::RoundCap);
        trackPen.setJoinStyle(Qt::RoundJoin);
        // Highlighted tracks get a halo and at least a few pixels of width, so that a thin line stands out
        // at any zoom.
        QPen halo(QColor(255, 255, 255, 60));
        halo.setCapStyle(Qt::RoundCap);
        halo.setJoinStyle(Qt::RoundJoin);
        // Example at 4 px/mm (pixel 0.25 mm): a 0.2 mm track in the bright pass draws max(0.2,
        // 0.625) = 0.625 mm, which is 2.5 px. Its halo is 0.625 + 1.25 = 1.875 mm, which is 7.5
        // px.
        const double minimumWidth = pass.bright ? 2.5 * pixel : pixel;
        painter->setBrush(Qt::NoBrush);
        for (const Track &track : m_board.tracks) {
            if (track.layer != layer || !pass.net(track.net) || !trackBounds(track).intersects(visible))
                continue;
            const double width = std::max(track.width, minimumWidth);
            // The halo is drawn first, so the track itself lies over it.
            if (pass.bright) {
                halo.setWidthF(width + 5 * pixel);
                painter->setPen(halo);
                drawTrack(painter, track);
            }
            trackPen.setWidthF(width);
            painter->setPen(trackPen);
            drawTrack(painter, track);
        }

        painter->setPen(pass.bright ? QPen(QColor(255, 255, 255, 90), 3 * pixel) : QPen(Qt::NoPen));
        painter->setBrush(color.lighter(pass.bright ? 115 : 125));
        for (const Footprint &footprint : m_board.footprints) {
            for (const Pad &pad : footprint.pads) {
                // A single-layer pad is drawn only on its first listed layer. Through pads are
                // skipped here and drawn after every layer.
                if (isThrough(pad) || pad.layers.value(0) != layer || !pass.pad(footprint, pad)
                    || !pad.polygon.boundingRect().intersects(visible))
                    continue;
                painter->drawPolygon(pad.polygon);
            }
        }
    }

    // Pads and vias through the board sit over every layer.
    const QColor through = pass.bright ? throughHoleColor().lighter(140) : throughHoleColor();
    for (const Footprint &footprint : m_board.footprints) {
        for (const Pad &pad : footprint.pads) {
            if (!isThrough(pad) || !pass.pad(footprint, pad) || !pad.polygon.boundingRect().intersects(visible))
                continue;
            // A through pad with no layer list is always shown. Otherwise it needs at least one of
            // its layers to be visible.
            const bool shown = pad.layers.isEmpty()
                || std::any_of(pad.layers.cbegin(), pad.layers.cend(),
                               [this](const QString &layer) { return visibleLayer(layer); });
            if (!shown)
                continue;
            painter->setPen(pass.bright ? QPen(QColor(255, 255, 255, 90), 3 * pixel) : QPen(Qt::NoPen));
            // A pad with an empty layer list reaches this loop only through its drill, and is
            // drawn as a bare hole.
            if (!pad.layers.isEmpty()) {
                painter->setBrush(through);
                painter->drawPolygon(pad.polygon);
            }
            if (!pad.drill.isEmpty()) {
                painter->setBrush(background());
                painter->save();
                // The drill oval is drawn in the pad's own frame, moved to its position and turned
                // by its angle. An oblong drill therefore follows the pad's rotation, filled in
                // the background colour.
                painter->translate(pad.position);
                painter->rotate(-pad.angle);
                painter->drawEllipse(QPointF(), pad.drill.width() / 2, pad.drill.height() / 2);
                painter->restore();
            }
        }
    }
    const QColor viaColor = pass.bright ? QColor(245, 245, 245) : QColor(176, 180, 186);
    // Vias are not filtered by hidden layers. Each is a disc of its diameter with its drill
    // punched out in the background colour.
    for (const Via &via : m_board.vias) {
        if (!pass.net(via.net))
            continue;
        const QRectF box(via.position.x() - via.diameter / 2, via.position.y() - via.diameter / 2, via.diameter,
                         via.diameter);
        if (!box.intersects(visible))
            continue;
        painter->setPen(pass.bright ? QPen(QColor(255, 255, 255, 90), 3 * pixel) : QPen(Qt::NoPen));
        painter->setBrush(viaColor);
        painter->drawEllipse(box);
        painter->setPen(Qt::NoPen);
        painter->setBrush(background());
        painter->drawEllipse(via.position, via.drill / 2, via.drill / 2);
    }
}

void LayoutRenderer::paintGraphics(QPainter *painter, const QString &layer, const QColor &color, double pixel) const
{
    if (!visibleLayer(layer))
        return;
    QPen pen(color);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    for (const Graphic &graphic : m_board.graphics) {
        if (graphic.layer != layer)
            continue;
        // A stroke is never thinner than 1.2 px, so hairline silkscreen stays visible when zoomed
        // out.
        pen.setWidthF(std::max(graphic.width, 1.2 * pixel));
        painter->setPen(pen);
        if (graphic.filled) {
            // The brush is cleared after each filled graphic so that the following polylines are
            // not filled.
            painter->setBrush(color);
            painter->drawPolygon(graphic.points);
            painter->setBrush(Qt::NoBrush);
        } else {
            painter->drawPolyline(graphic.points);
        }
    }
}

void LayoutRenderer::paintOutlines(QPainter *painter, const QRectF &visible, double pixel) const
{
    // With nothing selected, the method returns before setting any pen.
    const bool anything = !m_selectedNets.isEmpty() || !m_marks.selectedComponents.isEmpty()
        || !m_marks.selectedPins.isEmpty();
    if (!anything)
        return;
    const QColor selection(110, 230, 255);
    painter->setBrush(Qt::NoBrush);
    QPen outline(selection, 2 * pixel);
    outline.setJoinStyle(Qt::RoundJoin);
    for (const Zone &zone : m_board.zones) {
        if (!m_selectedNets.contains(zone.net) || !visibleLayer(zone.layer))
            continue;
        painter->setPen(outline);
        for (const QPolygonF &fill : zone.fills) {
            if (fill.boundingRect().intersects(visible))
                painter->drawPolygon(fill);
        }
    }
    QPen centre(selection, 2 * pixel);
    centre.setCapStyle(Qt::RoundCap);
    for (const Track &track : m_board.tracks) {
        if (!m_selectedNets.contains(track.net) || !visibleLayer(track.layer) || !trackBounds(track).intersects(visible))
            continue;
        // A bright core along the track.
        centre.setWidthF(std::max(track.width * 0.45, 1.5 * pixel));
        painter->setPen(centre);
        drawTrack(painter, track);
    }
    painter->setPen(outline);
    for (const Via &via : m_board.vias) {
        // Selected vias are outlined whatever layers are hidden.
        if (m_selectedNets.contains(via.net))
            painter->drawEllipse(via.position, via.diameter / 2, via.diameter / 2);
    }
    for (const Footprint &footprint : m_board.footprints) {
        const bool component = m_marks.selectedComponents.contains(footprint.name);
        for (const Pad &pad : footprint.pads) {
            // A pad is outlined if its whole footprint, its net or its own pin is selected.
            if (component || m_selectedNets.contains(pad.net) || m_marks.selectedPins.contains(footprint.pinName(pad)))
                painter->drawPolygon(pad.polygon);
        }
        if (component) {
            // The 6 px margin puts the selection box outside the 4 px highlight box drawn in
            // paint.
            const double margin = 6 * pixel;
            painter->setPen(QPen(selection, 1.5 * pixel, Qt::DashLine));
            painter->drawRect(padsBounds(footprint).adjusted(-margin, -margin, margin, margin));
            painter->setPen(outline);
        }
    }
}

void LayoutRenderer::paintReferences(QPainter *painter, const QTransform &boardToDevice, const QRectF &deviceRect,
                                     double scale) const
{
    // Labels once footprints are large enough to carry them, and on marked components always; over a
    // dimmed board only those of marked components stand out. A label that would crowd its footprint
    // or another label is left out.
    const bool all = scale >= 14;
    const int unmarkedAlpha = m_marks.hasHighlight() ? 70 : 190;
    QFont font = painter->font();
    // The font size follows the zoom within 9 to 13 px: scale 10 gives 7, raised to 9; scale 16
    // gives 11; scale 30 gives 21, capped at 13.
    font.setPixelSize(std::clamp(int(scale * 0.7), 9, 13));
    painter->setFont(font);
    const QFontMetrics metrics(font);
    QList<QRectF> taken;
    const auto draw = [&](const Footprint &footprint, bool marked) {
        // The label is centred on the pads' box in device pixels. A footprint whose centre is off
        // screen gets no label.
        const QRectF pads = boardToDevice.mapRect(padsBounds(footprint));
        const QPointF centre = pads.center();
        if (!deviceRect.contains(centre))
            return;
        const QString &text = footprint.name;
        const double width = metrics.horizontalAdvance(text) + 4;
        const QRectF box(centre.x() - width / 2, centre.y() - metrics.height() / 2.0, width, metrics.height());
        const bool crowded = std::any_of(taken.cbegin(), taken.cend(), [&box](const QRectF &other) {
            return other.intersects(box);
        });
        // An unmarked label is dropped if it overlaps a placed label or is wider than 1.3 times
        // the longer side of the pads. Pads of 20×10 px allow 26 px. A marked label is always
        // drawn and still claims its place.
        if (!marked && (crowded || width > 1.3 * std::max(pads.width(), pads.height())))
            return;
        taken << box;
        if (marked) {
            painter->fillRect(box, QColor(0, 0, 0, 170));
            painter->setPen(QColor(255, 255, 255));
        } else {
            painter->setPen(QColor(235, 235, 235, unmarkedAlpha));
        }
        painter->drawText(box, Qt::AlignCenter, text);
    };
    // Marked components first: their labels win a crowded place.
    for (const Footprint &footprint : m_board.footprints) {
        if (m_marks.highlightedComponents.contains(footprint.name) || m_marks.selectedComponents.contains(footprint.name))
            draw(footprint, true);
    }
    // Unmarked labels come second, so they can only fill places the marked ones left free.
    if (!all)
        return;
    for (const Footprint &footprint : m_board.footprints) {
        if (!m_marks.highlightedComponents.contains(footprint.name) && !m_marks.selectedComponents.contains(footprint.name))
            draw(footprint, false);
    }
}

int LayoutRenderer::netAt(const QPointF &point) const
{
    // The point is in board millimetres. Vias, then through pads, are tested first because they
    // are drawn over every layer. Neither test looks at hidden layers.
    const QStringList order = drawingOrder();
    for (const Via &via : m_board.vias) {
        if (QLineF(via.position, point).length() <= via.diameter / 2)
            return via.net;
    }
    for (const Footprint &footprint : m_board.footprints) {
        for (const Pad &pad : footprint.pads) {
            if (isThrough(pad) && pad.net >= 0 && pad.polygon.containsPoint(point, Qt::OddEvenFill))
                return pad.net;
        }
    }
    // Layers are walked from the last painted to the first. Within a layer the test order is pads,
    // tracks, zones, the reverse of their drawing, so the first hit is the topmost copper. Items
    // with no net (negative) are passed over.
    for (auto layer = order.crbegin(); layer != order.crend(); ++layer) {
        if (!visibleLayer(*layer))
            continue;
        for (const Footprint &footprint : m_board.footprints) {
            for (const Pad &pad : footprint.pads) {
                if (!isThrough(pad) && pad.layers.value(0) == *layer && pad.net >= 0
                    && pad.polygon.containsPoint(point, Qt::OddEvenFill))
                    return pad.net;
            }
        }
        for (const Track &track : m_board.tracks) {
            if (track.layer != *layer || track.net < 0)
                continue;
            // An arc is tested segment by segment along the same polyline that drawTrack draws.
            if (track.isArc) {
                const QPolygonF arc = geometry::arcThrough(track.start, track.mid, track.end);
                for (qsizetype i = 1; i < arc.size(); ++i) {
                    if (geometry::distanceToSegment(point, arc.at(i - 1), arc.at(i)) <= track.width / 2)
                        return track.net;
                }
            } else if (geometry::distanceToSegment(point, track.start, track.end) <= track.width / 2) {
                return track.net;
            }
        }
        for (const Zone &zone : m_board.zones) {
            if (zone.layer != *layer || zone.net < 0)
                continue;
            for (const QPolygonF &fill : zone.fills) {
                if (fill.containsPoint(point, Qt::OddEvenFill))
                    return zone.net;
            }
        }
    }
    // No copper was hit at the point.
    return -1;
}

} // namespace tarnhost

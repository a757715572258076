#pragma once

#include "tarnhost/layout/layoutmarks.h"

#include <QColor>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

QT_BEGIN_NAMESPACE
class QPainter;
class QPointF;
class QRectF;
class QTransform;
QT_END_NAMESPACE

namespace tarnhost {

class Board;
struct Footprint;
struct Pad;

// Paints a board as a layout viewer shows it: dark background, each copper layer in its colour from
// the bottom up (the front layer last), pads, vias, silkscreen and outline; highlighted items bright over
// a dimmed board, selected items outlined.
class LayoutRenderer
{
public:
    LayoutRenderer(const Board &board, const LayoutMarks &marks, const QSet<QString> &hiddenLayers = {});

    void paint(QPainter *painter, const QTransform &boardToDevice, const QRectF &deviceRect) const;

    // Copper layers bottom first, with the marks' front layer moved last.
    QStringList drawingOrder() const;
    // The net of the copper drawn topmost at a board point, or -1.
    int netAt(const QPointF &point) const;

    static QColor background();
    static QColor layerColor(const Board &board, const QString &layer);
    static QColor throughHoleColor();

private:
    using PadFilter = std::function<bool(const Footprint &, const Pad &)>;
    using NetFilter = std::function<bool(int net)>;
    struct Pass
    {
        NetFilter net;
        PadFilter pad;
        bool bright = false;
    };
    void paintCopper(QPainter *painter, const QRectF &visible, double pixel, const Pass &pass) const;
    void paintGraphics(QPainter *painter, const QString &layer, const QColor &color, double pixel) const;
    void paintOutlines(QPainter *painter, const QRectF &visible, double pixel) const;
    void paintReferences(QPainter *painter, const QTransform &boardToDevice, const QRectF &deviceRect,
                         double scale) const;
    bool visibleLayer(const QString &layer) const { return !m_hidden.contains(layer); }

    const Board &m_board;
    const LayoutMarks &m_marks;
    QSet<QString> m_hidden;
    QSet<int> m_highlightedNets;
    QSet<int> m_selectedNets;
};

} // namespace tarnhost

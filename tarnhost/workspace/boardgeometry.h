#pragma once

#include <QPointF>
#include <QPolygonF>
#include <QSizeF>
#include <QString>
#include <QStringList>

QT_BEGIN_NAMESPACE
class QPainterPath;
QT_END_NAMESPACE

// Geometry of board items in board coordinates (millimetres, y downwards, angles in degrees
// counter-clockwise on the screen).
namespace tarnhost::geometry {

// point turned by degrees about the origin.
QPointF rotated(const QPointF &point, double degrees);

// A turn by a fixed angle, for turning many points alike.
class Rotation
{
public:
    explicit Rotation(double degrees);
    QPointF operator()(const QPointF &point) const
    {
        return {point.x() * m_cos + point.y() * m_sin, -point.x() * m_sin + point.y() * m_cos};
    }

private:
    double m_cos = 1;
    double m_sin = 0;
};

// The arc from start through mid to end as a polyline (a straight line when the three are collinear).
QPolygonF arcThrough(const QPointF &start, const QPointF &mid, const QPointF &end);
// The arc about center from start, sweeping degrees (positive turns clockwise on the screen).
QPolygonF arcAbout(const QPointF &center, const QPointF &start, double degrees);
// The middle point of the arc about center from start sweeping degrees.
QPointF arcMiddle(const QPointF &center, const QPointF &start, double degrees);
QPolygonF circle(const QPointF &center, double radius);

// A pad's copper outline around its own centre, before rotation.
struct PadShape
{
    QString shape;                 // "rect", "roundrect", "circle", "oval", "trapezoid", "custom"
    QSizeF size;
    double roundRatio = 0;         // roundrect: corner radius over the smaller side
    double chamferRatio = 0;       // chamfer over the smaller side
    QStringList chamferedCorners;  // "top_left", "top_right", "bottom_left", "bottom_right"
    QSizeF delta;                  // trapezoid: change of height along x, of width along y
};
QPolygonF padOutline(const PadShape &shape);
// The polygon of path's filled area with the largest extent (custom pads are unions of primitives).
QPolygonF largestPolygon(const QPainterPath &path);

// Area (positive) and whether point lies inside polygon (odd-even rule).
double area(const QPolygonF &polygon);
// Distance from point to the segment a-b.
double distanceToSegment(const QPointF &point, const QPointF &a, const QPointF &b);

} // namespace tarnhost::geometry

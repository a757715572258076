/*
 * Turns board primitives into polygons in board coordinates. Arcs and circles become polylines of
 * at most 7.5 degrees per segment, pads become outlines around their own centre, and a custom
 * shape's path is reduced to its largest filled polygon. Rotation computes the cosine and sine
 * once, exactly for quarter turns, and rotated, arcAbout and arcMiddle use it. Arc sweeps turn
 * clockwise on the screen while rotations turn counter-clockwise, so the arc code negates its
 * angles. Circles and rounded corners read unit tables that are built on first use; area and
 * distanceToSegment are plain measurements.
 */
#include "boardgeometry.h"

#include <QPainterPath>
#include <QtMath>

#include <array>
#include <cmath>

namespace tarnhost::geometry {

namespace {

constexpr double arcStepDegrees = 7.5;  // 48 segments on a full circle

int stepsFor(double degrees)
{
    // A sweep of 100 degrees gives ceil(13.33) = 14 segments. Tiny or zero sweeps still get 2, so
    // an arc always has an inner point.
    return std::max(2, int(std::ceil(std::abs(degrees) / arcStepDegrees)));
}

// A quarter of a rounded corner about centre, starting at a multiple of 90 degrees (y-down terms).
void appendCorner(QPolygonF &polygon, const QPointF &centre, double radius, double fromDegrees)
{
    constexpr int steps = 8; // per quarter
    // 32 unit points, 8 per quarter, built once on the first call. With y downwards, increasing
    // angles run clockwise on the screen.
    static const std::array<QPointF, 4 * steps> unit = [] {
        std::array<QPointF, 4 * steps> points;
        for (int i = 0; i < 4 * steps; ++i) {
            const double a = qDegreesToRadians(90.0 * i / steps);
            points[size_t(i)] = QPointF(std::cos(a), std::sin(a));
        }
        return points;
    }();
    // Snaps fromDegrees to the nearest quarter and wraps negative values: -90 gives -1, ((-1 % 4)
    // + 4) % 4 = 3, and so a starting index of 24 (270 degrees).
    const int first = ((int(std::lround(fromDegrees / 90)) % 4 + 4) % 4) * steps;
    // Appends steps + 1 points, both ends of the quarter. The index wraps, so a quarter starting
    // at 270 ends on table entry 0.
    for (int i = 0; i <= steps; ++i)
        polygon << centre + radius * unit[size_t((first + i) % (4 * steps))];
}

} // namespace

Rotation::Rotation(double degrees)
{
    // Quarter turns exactly, as board files are full of them.
    const double turns = degrees / 90;
    // Exact quarter turns avoid values such as sin(pi) of about 1.2e-16. For 180, turns is 2,
    // giving cos -1 and sin 0 exactly.
    if (turns == std::round(turns)) {
        static constexpr double cosines[] = {1, 0, -1, 0};
        static constexpr double sines[] = {0, 1, 0, -1};
        // Wraps negative turns: -90 gives -1, then 3, so cos 0 and sin -1.
        const int quarter = int(((long long)std::round(turns) % 4 + 4) % 4);
        m_cos = cosines[quarter];
        m_sin = sines[quarter];
        return;
    }
    const double a = qDegreesToRadians(degrees);
    m_cos = std::cos(a);
    m_sin = std::sin(a);
}

QPointF rotated(const QPointF &point, double degrees)
{
    // Counter-clockwise on a screen whose y grows downwards.
    return degrees == 0 ? point : Rotation(degrees)(point);
}

QPolygonF arcThrough(const QPointF &start, const QPointF &mid, const QPointF &end)
{
    const double ax = start.x(), ay = start.y();
    const double bx = mid.x(), by = mid.y();
    const double cx = end.x(), cy = end.y();
    // Twice the signed area of the triangle start, mid, end; it is zero when the three points are
    // collinear, and it is the divisor of the circumcentre formula below.
    const double d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
    const double span = std::max({std::abs(bx - ax), std::abs(by - ay), std::abs(cx - ax), std::abs(cy - ay)});
    // The tolerance scales with the square of the points' extent, so the test does not depend on
    // units. Collinear or coincident points give the straight segment.
    if (std::abs(d) <= 1e-12 * std::max(1.0, span * span))
        return QPolygonF{start, end};
    const double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
    const QPointF centre((a2 * (by - cy) + b2 * (cy - ay) + c2 * (ay - by)) / d,
                         (a2 * (cx - bx) + b2 * (ax - cx) + c2 * (bx - ax)) / d);
    const double radius = std::hypot(ax - centre.x(), ay - centre.y());
    const double a0 = std::atan2(ay - centre.y(), ax - centre.x());
    // The angle from start, measured in atan2's direction (clockwise on the screen) and brought
    // into [0, 2π).
    const auto sweepTo = [a0](double angle) {
        double sweep = angle - a0;
        while (sweep < 0)
            sweep += 2 * M_PI;
        return sweep;
    };
    // If mid lies farther along than end, the positive sweep would miss it, so the arc runs the
    // other way. With end at 90° and mid at 270° from start, the sweep becomes 90 − 360 = −270
    // degrees.
    double sweep = sweepTo(std::atan2(cy - centre.y(), cx - centre.x()));
    // Positive sweeps pass the middle point only if it lies within them; otherwise go the other way.
    if (sweepTo(std::atan2(by - centre.y(), bx - centre.x())) > sweep)
        sweep -= 2 * M_PI;
    const int steps = stepsFor(qRadiansToDegrees(sweep));
    QPolygonF polyline;
    polyline.reserve(steps + 1);
    // start and end are copied rather than recomputed, so the polyline meets the track's end
    // points exactly.
    polyline << start;
    for (int i = 1; i < steps; ++i) {
        const double a = a0 + sweep * i / steps;
        polyline << centre + QPointF(radius * std::cos(a), radius * std::sin(a));
    }
    polyline << end;
    return polyline;
}

QPolygonF arcAbout(const QPointF &center, const QPointF &start, double degrees)
{
    // Gives steps + 1 points, with both ends of the arc included.
    const int steps = stepsFor(degrees);
    const QPointF r = start - center;
    QPolygonF polyline;
    polyline.reserve(steps + 1);
    for (int i = 0; i <= steps; ++i) {
        // rotated() turns counter-clockwise on the screen; positive sweeps here turn clockwise.
        polyline << center + rotated(r, -degrees * i / steps);
    }
    return polyline;
}

QPointF arcMiddle(const QPointF &center, const QPointF &start, double degrees)
{
    // Uses the same negation as arcAbout, so the middle point lies on that arc.
    return center + rotated(start - center, -degrees / 2);
}

QPolygonF circle(const QPointF &center, double radius)
{
    // 48 steps of 7.5 degrees, matching arcStepDegrees.
    constexpr int steps = 48;
    // Boards hold thousands of round pads and vias: the unit circle once.
    static const std::array<QPointF, steps> unit = [] {
        std::array<QPointF, steps> points;
        for (int i = 0; i < steps; ++i) {
            const double a = 2 * M_PI * i / steps;
            points[size_t(i)] = QPointF(std::cos(a), std::sin(a));
        }
        return points;
    }();
    QPolygonF polygon;
    polygon.reserve(steps);
    // The polygon is left open (the first point is not repeated) and starts at angle 0, to the
    // right of the centre.
    for (const QPointF &point : unit)
        polygon << center + radius * point;
    return polygon;
}

QPolygonF padOutline(const PadShape &pad)
{
    // w and h are half the pad's width and height.
    const double w = pad.size.width() / 2;
    const double h = pad.size.height() / 2;
    const double smaller = std::min(pad.size.width(), pad.size.height());
    const QString &shape = pad.shape;

    // A circle takes its radius from the width only; the height is ignored.
    if (shape == QLatin1String("circle"))
        return circle(QPointF(), w);

    if (shape == QLatin1String("oval")) {
        QPolygonF polygon;
        const double r = smaller / 2;
        // The ends on the longer axis are semicircles. For a 3 × 1 pad, r = 0.5 and the centres
        // lie at x = ±1.0.
        if (w >= h) {
            // Two quarters per end make each half circle: the right end runs from -90 to 90
            // through the right, the left end from 90 to 270.
            appendCorner(polygon, QPointF(w - r, 0), r, -90);
            appendCorner(polygon, QPointF(w - r, 0), r, 0);
            appendCorner(polygon, QPointF(-w + r, 0), r, 90);
            appendCorner(polygon, QPointF(-w + r, 0), r, 180);
        } else {
            appendCorner(polygon, QPointF(0, h - r), r, 0);
            appendCorner(polygon, QPointF(0, h - r), r, 90);
            appendCorner(polygon, QPointF(0, -h + r), r, 180);
            appendCorner(polygon, QPointF(0, -h + r), r, 270);
        }
        return polygon;
    }

    if (shape == QLatin1String("trapezoid")) {
        const double dx = pad.delta.width() / 2;   // left side grows, right side shrinks
        const double dy = pad.delta.height() / 2;  // bottom grows, top shrinks
        // With a size of 2 × 1 and a delta of (0.4, 0), dx = 0.2: the left side spans y −0.7..0.7
        // and the right side y −0.3..0.3.
        return QPolygonF{QPointF(-w + dy, -h - dx), QPointF(w - dy, -h + dx), QPointF(w + dy, h - dx),
                         QPointF(-w - dy, h + dx)};
    }

    // Rectangles, rounded or chamfered corner by corner; custom pads start from their rectangular anchor.
    const double radius = shape == QLatin1String("roundrect") ? pad.roundRatio * smaller : 0;
    // Both ratios scale with the smaller side: a 2 × 1 roundrect with a ratio of 0.25 gets a
    // radius of 0.25. The chamfer is checked first, so a listed corner is cut even on a roundrect.
    const double chamfer = pad.chamferRatio * smaller;
    struct Corner
    {
        const char *name;
        QPointF point;
        QPointF centreDirection; // towards the inside
        double arcStart;
    };
    // The corners run clockwise on the screen from top-left. Each carries the quarter where its
    // rounding arc starts, so consecutive arcs join into one outline.
    const Corner corners[] = {
        {"top_left", QPointF(-w, -h), QPointF(1, 1), 180},
        {"top_right", QPointF(w, -h), QPointF(-1, 1), 270},
        {"bottom_right", QPointF(w, h), QPointF(-1, -1), 0},
        {"bottom_left", QPointF(-w, h), QPointF(1, -1), 90},
    };
    QPolygonF polygon;
    for (const Corner &corner : corners) {
        const QPointF inward = corner.centreDirection;
        if (chamfer > 0 && pad.chamferedCorners.contains(QLatin1String(corner.name))) {
            // Cut along the diagonal, in the outline's clockwise order.
            const QPointF alongX(corner.point.x() + inward.x() * chamfer, corner.point.y());
            const QPointF alongY(corner.point.x(), corner.point.y() + inward.y() * chamfer);
            // At top-right and bottom-left the outline arrives along a horizontal edge, so it
            // meets the cut point on x first; at the other two corners it arrives along a vertical
            // edge.
            const bool xFirst = corner.arcStart == 270 || corner.arcStart == 90;
            polygon << (xFirst ? alongX : alongY) << (xFirst ? alongY : alongX);
        } else if (radius > 0) {
            appendCorner(polygon, corner.point + QPointF(inward.x() * radius, inward.y() * radius), radius,
                         corner.arcStart);
        } else {
            polygon << corner.point;
        }
    }
    return polygon;
}

QPolygonF largestPolygon(const QPainterPath &path)
{
    QPolygonF best;
    double bestArea = -1;
    // simplified() merges overlapping primitives. Of the separate filled polygons, only the one
    // with the largest area is kept; any others are dropped.
    for (const QPolygonF &polygon : path.simplified().toFillPolygons()) {
        const double a = area(polygon);
        if (a > bestArea) {
            bestArea = a;
            best = polygon;
        }
    }
    // Filled polygons come closed; the board keeps outlines open like every other polygon.
    if (best.size() > 1 && best.first() == best.last())
        best.removeLast();
    return best;
}

double area(const QPolygonF &polygon)
{
    // Shoelace formula: the unit square gives 1. The index wraps, so open and closed polygons
    // alike give their area (a repeated closing point adds a zero term), and an empty polygon
    // gives 0.
    double sum = 0;
    for (qsizetype i = 0, n = polygon.size(); i < n; ++i) {
        const QPointF &a = polygon.at(i);
        const QPointF &b = polygon.at((i + 1) % n);
        sum += a.x() * b.y() - b.x() * a.y();
    }
    return std::abs(sum) / 2;
}

double distanceToSegment(const QPointF &point, const QPointF &a, const QPointF &b)
{
    const QPointF ab = b - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    // The projection of point onto a-b as a fraction of the segment. A zero-length segment is
    // treated as the point a.
    double t = length2 > 0 ? QPointF::dotProduct(point - a, ab) / length2 : 0;
    // Clamping to 0..1 makes the end points the nearest points beyond either end.
    t = std::clamp(t, 0.0, 1.0);
    const QPointF nearest = a + t * ab;
    return std::hypot(point.x() - nearest.x(), point.y() - nearest.y());
}

} // namespace tarnhost::geometry

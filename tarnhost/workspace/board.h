#pragma once

#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace tarnhost {

// The layout data of a printed-circuit board, as the workspace keeps it and the layout window, the
// design commands and the EM simulator read it. Lengths are millimetres, positions are board
// coordinates with y growing downwards (as in the imported files), angles are degrees counter-clockwise
// as seen on the screen. Every position and polygon is absolute: consumers need no footprint transforms.

// Net types, numbered as the design setup file's "Signal", "Power", "Ground".
enum NetType { SignalNet = 0, PowerNet = 1, GroundNet = 2 };

QString netTypeText(int type);   // "Signal", "Power", "Ground"; empty for anything else
int netTypeFromText(const QString &text); // -1 when unknown

struct BoardNet
{
    QString name;
    int type = SignalNet;
    // What the import gave the net; a reset of the design returns to it.
    QString importedName;
    int importedType = SignalNet;
};

// One layer of the board's cross-section, top to bottom.
struct StackupLayer
{
    enum Kind { Copper, Dielectric, SolderMask };
    QString name;          // "F.Cu", "dielectric 1", "F.Mask"
    Kind kind = Dielectric;
    QString material;      // "FR4"; empty for copper
    double thickness = 0;  // mm
    double epsilonR = 1;   // relative permittivity (dielectrics and masks)
    double lossTangent = 0;
};

struct Pad
{
    QString name;          // the pad's number, made unique within its footprint ("MP", "MP_2")
    QString number;        // the pad's number as the file gives it
    QString type;          // "smd", "thru_hole", "np_thru_hole", "connect"
    QString shape;         // "rect", "roundrect", "circle", "oval", "trapezoid", "custom"
    QPointF position;      // centre
    QSizeF size{0, 0};
    double angle = 0;      // absolute orientation
    QStringList layers;    // copper layers the pad is on, top first
    QSizeF drill{0, 0};    // hole size (width, height); empty for pads without a hole
    int net = -1;          // index into Board::nets, -1 for none
    QPolygonF polygon;     // copper outline, absolute
};

struct Footprint
{
    QString name;          // instance name: the reference, made unique on the board
    QString reference;     // as the file gives it
    QString value;         // "100nF", "10k", "ATMEGA328"
    QString cell;          // the footprint cell, "library:footprint"
    QPointF position;
    double angle = 0;
    QString layer;         // "F.Cu" or "B.Cu": the side it is mounted on
    bool flattened = false; // its pads are pins of the layout instead of an instance's terms
    QList<Pad> pads;

    QString pinName(const Pad &pad) const { return name + u'.' + pad.name; }
};

// A straight track segment, or an arc through mid when isArc.
struct Track
{
    QString layer;
    int net = -1;
    double width = 0;
    QPointF start;
    QPointF end;
    bool isArc = false;
    QPointF mid;
};

struct Via
{
    QPointF position;
    double diameter = 0;
    double drill = 0;
    QString fromLayer;     // the two outermost copper layers it joins, top first
    QString toLayer;
    int net = -1;
};

// A copper area: the filled polygons on one layer (holes are cut into the outline as the file gives
// them, so each polygon is simple and filled by the odd-even rule).
struct Zone
{
    QString layer;
    int net = -1;
    QPolygonF outline;     // the area the user drew
    QList<QPolygonF> fills;
};

// Board outline and silkscreen: open or closed polylines (arcs and circles come as polylines).
struct Graphic
{
    QString layer;         // "Edge.Cuts", "F.SilkS", "B.SilkS"
    double width = 0;
    bool filled = false;
    QPolygonF points;
};

class Board
{
public:
    QString sourceFile;
    double thickness = 1.6;
    QStringList copperLayers;       // top to bottom
    QList<StackupLayer> stackup;    // top to bottom
    QList<BoardNet> nets;
    QList<Footprint> footprints;
    QList<Track> tracks;
    QList<Via> vias;
    QList<Zone> zones;
    QList<Graphic> graphics;

    int netIndex(const QString &name) const;  // -1 when there is no such net
    QString netName(int index) const;         // empty for -1
    int footprintIndex(const QString &name) const;
    int padCount() const;
    // The outline's bounding box, or of everything when there is no outline.
    QRectF bounds() const;
    // The copper layers from layer a to b (inclusive, in stackup order).
    QStringList copperSpan(const QString &a, const QString &b) const;

    // Removes a net with its tracks, vias and zones; pads on it are left without a net.
    void removeNet(int index);

    bool operator==(const Board &other) const;
    bool operator!=(const Board &other) const { return !(*this == other); }
};

bool operator==(const BoardNet &a, const BoardNet &b);
bool operator==(const StackupLayer &a, const StackupLayer &b);
bool operator==(const Pad &a, const Pad &b);
bool operator==(const Footprint &a, const Footprint &b);
bool operator==(const Track &a, const Track &b);
bool operator==(const Via &a, const Via &b);
bool operator==(const Zone &a, const Zone &b);
bool operator==(const Graphic &a, const Graphic &b);

} // namespace tarnhost

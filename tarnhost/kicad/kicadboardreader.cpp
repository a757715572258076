/*
 * Reads a KiCad board's S-expression text into a Board. The text is parsed into a tree with the
 * contents of "pts" lists kept raw, and a Reader walks the root's children twice. The first pass
 * takes the board thickness, copper layers, stackup node and net declarations, and counts items
 * for reserving. The second pass reads footprints, tracks, vias, zones and board drawings, all of
 * which refer to layers and nets by name or number. The Reader fills a local Board and keeps only
 * its first error, prefixed by the source line. The caller's board is replaced only when
 * everything reads.
 */
#include "kicadboardreader.h"

#include "sexpr.h"
#include "tarnhost/workspace/board.h"
#include "tarnhost/workspace/boardgeometry.h"
#include "tarnhost/workspace/netclassifier.h"

#include <QFile>
#include <QHash>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QSet>

#include <algorithm>
#include <map>

namespace tarnhost {

namespace {

using namespace Qt::StringLiterals;

// A byte string's view with its length known at compile time: the reader compares keys all the time.
constexpr QByteArrayView operator""_v(const char *text, size_t length)
{
    return QByteArrayView(text, qsizetype(length));
}

// KiCad's cross-section for boards that do not describe theirs.
constexpr double defaultCopperThickness = 0.035;
constexpr double defaultMaskThickness = 0.01;
constexpr double defaultDielectricPermittivity = 4.5;
constexpr double defaultDielectricLossTangent = 0.02;
constexpr double defaultMaskPermittivity = 3.3;

// Layers whose drawings the board keeps besides copper.
bool isKeptGraphicLayer(const QString &layer)
{
    return layer == "Edge.Cuts"_L1 || layer == "F.SilkS"_L1 || layer == "B.SilkS"_L1;
}

// Pads sharing a number ("MP" twice) stay apart by name: the second is "MP_2". Most footprints have
// none, which a sorted copy tells without a table.
void uniquePadNames(QList<Pad> &pads)
{
    QStringList names;
    names.reserve(pads.size());
    for (const Pad &pad : std::as_const(pads))
        names << pad.name;
    // Sorting a copy puts any duplicates next to each other, so one adjacent_find tells whether
    // renaming is needed at all.
    names.sort();
    if (std::adjacent_find(names.cbegin(), names.cend()) == names.cend())
        return;
    QHash<QString, int> seen;
    for (Pad &pad : pads) {
        // The first pad keeps its name and later ones get a count: "1", "MP", "MP", "MP" become
        // "1", "MP", "MP_2", "MP_3".
        const int count = ++seen[pad.name];
        if (count > 1)
            pad.name = u"%1_%2"_s.arg(pad.name).arg(count);
    }
}

// The words pads are described with, shared rather than built anew for every pad.
QString word(QByteArrayView text)
{
    // Built once. Returning an entry hands out Qt's implicitly shared copy, so equal words across
    // thousands of pads share one string.
    static const QStringList known = {u"smd"_s, u"thru_hole"_s, u"np_thru_hole"_s, u"connect"_s, u"rect"_s,
                                      u"roundrect"_s, u"circle"_s, u"oval"_s, u"trapezoid"_s, u"custom"_s};
    for (const QString &candidate : known) {
        // The size check rejects most candidates before any character is compared.
        if (candidate.size() == text.size() && QLatin1StringView(text) == candidate)
            return candidate;
    }
    return QString::fromLatin1(text);
}

// A footprint's or instance's place on the board. It keeps the angle in degrees and a rotation
// built from it once in the constructor, which map() reuses for every point.
struct Placement
{
    Placement() = default;
    Placement(const QPointF &at, double degrees) : position(at), angle(degrees), rotation(degrees) {}
    // Turns a point given relative to the placement, then offsets it by the placement's position.
    QPointF map(const QPointF &local) const { return position + rotation(local); }

    QPointF position;
    double angle = 0;
    geometry::Rotation rotation{0};
};

// Holds the state shared by the whole read. m_copperNames lists the same copper layers as
// m_board.copperLayers, in the same order, as bytes, so an index into one is an index into the
// other. m_netByNumber maps KiCad net numbers to positions in m_board.nets, and m_footprintNames
// holds the instance names given so far.
class Reader
{
public:
    explicit Reader(Board &board) : m_board(board) {}
    bool read(const SExprNode &root);
    QString error() const { return m_error; }

private:
    // Returns false so callers can write "return fail(...)". Only the first message survives, so a
    // reason reported deep down is not replaced by one from a caller that merely passes the
    // failure on.
    bool fail(const SExprNode &node, const QString &reason)
    {
        if (m_error.isEmpty())
            m_error = u"line %1: %2"_s.arg(node.line()).arg(reason);
        return false;
    }
    static QString name(QByteArrayView head) { return QString::fromLatin1(head); }

    bool number(const SExprNode &list, int index, double *value);
    bool xy(const SExprNode &list, QPointF *point);
    // (name x y) inside list; a missing one fails when required.
    bool point(const SExprNode &list, QByteArrayView name, QPointF *point);
    bool optionalNumber(const SExprNode &list, QByteArrayView name, double *value);
    bool at(const SExprNode &list, Placement *placement);
    bool width(const SExprNode &list, double *value);
    QString layer(const SExprNode &list) const;
    bool points(const SExprNode &list, QPolygonF *polygon);
    // An arc drawing as a polyline.
    bool arc(const SExprNode &list, QPolygonF *points);
    bool pointList(const SExprNode &pts, QPolygonF *polygon);
    bool net(const SExprNode &list, int *index);
    bool netOf(const SExprNode &netNode, int *index);

    bool readLayers(const SExprNode &layers);
    bool readStackup(const SExprNode &stackup);
    void defaultStackup();
    bool declareNet(const SExprNode &net);
    bool readFootprint(const SExprNode &node);
    bool readPad(const SExprNode &node, const Placement &footprint, Pad *pad);
    bool customPadPath(const SExprNode &primitives, QPainterPath *path);
    bool readGraphic(const SExprNode &node, const Placement *footprint);
    bool readTrack(const SExprNode &node, bool arc);
    bool readVia(const SExprNode &node);
    bool readZone(const SExprNode &node);
    QStringList copperLayersOf(const SExprNode &layers) const;
    // The copper layer named by a (layer ...) child, as an index into the board's copper layers; -1 when
    // there is none or it is not copper. Compared as bytes: boards name layers tens of thousands of times.
    int copperLayer(const SExprNode &list) const;
    int copperIndex(QByteArrayView name) const;

    Board &m_board;
    // Byte copies of the copper layer names, indexed like m_board.copperLayers.
    QList<QByteArray> m_copperNames;
    QString m_error;
    // KiCad net number to index into m_board.nets; net 0 is never entered.
    QHash<int, int> m_netByNumber;
    QSet<QString> m_footprintNames;
};

// Without (mid ...) the (angle ...) is optional and stays 0 when missing.
bool Reader::arc(const SExprNode &list, QPolygonF *points)
{
    // KiCad 6 gives three points; KiCad 5 the centre as start, the start as end, and the angle.
    QPointF start, end;
    if (!point(list, "start"_v, &start) || !point(list, "end"_v, &end))
        return false;
    if (const SExprNode mid = list.find("mid"_v)) {
        QPointF middle;
        if (!xy(mid, &middle))
            return false;
        *points = geometry::arcThrough(start, middle, end);
        return true;
    }
    double degrees = 0;
    if (!optionalNumber(list, "angle"_v, &degrees))
        return false;
    *points = geometry::arcAbout(start, end, degrees);
    return true;
}

bool Reader::number(const SExprNode &list, int index, double *value)
{
    // Index 0 is the list's head, so readLayers can read an entry such as (0 "F.Cu" signal) by its
    // head.
    const SExprNode node = list.child(index);
    bool ok = false;
    if (node.isAtom())
        *value = node.toDouble(&ok);
    if (!ok)
        return fail(node ? node : list, u"expected a number in (%1 ...)"_s.arg(name(list.head())));
    return true;
}

bool Reader::xy(const SExprNode &list, QPointF *p)
{
    // Takes the first two values after the head; anything further, such as an angle in (at x y
    // angle), is ignored here.
    const SExprNode first = list.firstChild().next();
    const SExprNode second = first.next();
    bool xOk = false, yOk = false;
    const double x = first.isAtom() ? first.toDouble(&xOk) : 0;
    const double y = second.isAtom() ? second.toDouble(&yOk) : 0;
    if (!xOk || !yOk)
        return fail(list, u"expected a number in (%1 ...)"_s.arg(name(list.head())));
    *p = QPointF(x, y);
    return true;
}

bool Reader::point(const SExprNode &list, QByteArrayView key, QPointF *p)
{
    const SExprNode node = list.find(key);
    if (!node)
        return fail(list, u"(%1 ...) has no (%2 x y)"_s.arg(name(list.head()), name(key)));
    return xy(node, p);
}

bool Reader::optionalNumber(const SExprNode &list, QByteArrayView key, double *value)
{
    // A missing key is not an error and leaves *value as the caller set it, so defaults such as
    // the board thickness survive.
    const SExprNode node = list.find(key);
    return !node || number(node, 1, value);
}

bool Reader::at(const SExprNode &list, Placement *placement)
{
    const SExprNode node = list.find("at"_v);
    if (!node)
        return fail(list, u"(%1 ...) has no position (at x y)"_s.arg(name(list.head())));
    QPointF position;
    double degrees = 0;
    if (!xy(node, &position))
        return false;
    // The optional fourth child is the angle: (at 10 20 90) gives 90 degrees, and (at 10 20
    // unlocked) keeps 0.
    const SExprNode angle = node.child(3);
    if (angle && angle.isAtom() && angle.atom() != "unlocked"_v && !number(node, 3, &degrees))
        return false;
    *placement = Placement(position, degrees);
    return true;
}

bool Reader::width(const SExprNode &list, double *value)
{
    *value = 0;
    SExprNode node = list.find("width"_v);
    if (!node) {
        // Older files write (width w) directly; newer ones nest it as (stroke (width w)).
        if (const SExprNode stroke = list.find("stroke"_v))
            node = stroke.find("width"_v);
    }
    return !node || number(node, 1, value);
}

QString Reader::layer(const SExprNode &list) const
{
    const SExprNode node = list.find("layer"_v);
    // Empty when the list has no (layer ...); callers treat empty as missing or as not a kept
    // layer.
    return node ? node.child(1).text() : QString();
}

int Reader::copperIndex(QByteArrayView name) const
{
    // A linear scan over the few copper names, comparing bytes without building a QString.
    for (qsizetype i = 0; i < m_copperNames.size(); ++i) {
        if (m_copperNames.at(i) == name)
            return int(i);
    }
    return -1;
}

int Reader::copperLayer(const SExprNode &list) const
{
    const SExprNode node = list.find("layer"_v);
    return node ? copperIndex(node.child(1).atom()) : -1;
}

bool Reader::points(const SExprNode &list, QPolygonF *polygon)
{
    // The parser keeps (pts ...) as raw text. When it holds only (xy x y) items, pts.points()
    // yields a flat array x0 y0 x1 y1 ..., so count/2 points are appended; an odd trailing value
    // is dropped.
    const SExprNode pts = list.find("pts"_v);
    if (!pts)
        return fail(list, u"(%1 ...) has no points (pts ...)"_s.arg(name(list.head())));
    if (pts.isRaw()) {
        const double *coordinates = nullptr;
        qsizetype count = 0;
        if (pts.points(&coordinates, &count)) {
            polygon->reserve(polygon->size() + count / 2);
            for (qsizetype i = 0; i + 1 < count; i += 2)
                *polygon << QPointF(coordinates[i], coordinates[i + 1]);
            return true;
        }
        // Anything but plain points (arcs, or a fault to report): through a tree of its own.
        SExprDocument document;
        QString error;
        // The sub-document counts lines from the start of the raw text, so its "line n:" prefix is
        // cut off and the reason is reported at the pts node's own line.
        if (!document.parse(pts.rawText().toByteArray(), &error))
            return fail(pts, error.section(u':', 1).trimmed());
        return pointList(document.root(), polygon);
    }
    return pointList(pts, polygon);
}

bool Reader::pointList(const SExprNode &pts, QPolygonF *polygon)
{
    // Child 0 is the head "pts". Items other than xy and arc are skipped, and each arc is appended
    // as a polyline through its three points.
    for (SExprNode item = pts.firstChild().next(); item; item = item.next()) {
        const QByteArrayView word = item.head();
        if (word == "xy"_v) {
            QPointF p;
            if (!xy(item, &p))
                return false;
            *polygon << p;
        } else if (word == "arc"_v) {
            QPointF start, mid, end;
            if (!point(item, "start"_v, &start) || !point(item, "mid"_v, &mid) || !point(item, "end"_v, &end))
                return false;
            *polygon << geometry::arcThrough(start, mid, end);
        }
    }
    return true;
}

// No (net ...) means unconnected (-1).
bool Reader::net(const SExprNode &list, int *index)
{
    *index = -1;
    const SExprNode node = list.find("net"_v);
    return !node || netOf(node, index);
}

bool Reader::netOf(const SExprNode &node, int *index)
{
    *index = -1;
    double numberValue = 0;
    if (!number(node, 1, &numberValue))
        return false;
    const int kicadNumber = int(numberValue);
    // KiCad numbers "no net" 0; it maps to -1 like a missing net.
    if (kicadNumber == 0)
        return true;
    const auto found = m_netByNumber.constFind(kicadNumber);
    // Nets must be declared in the first pass before any item uses them; this is why read() walks
    // the root twice.
    if (found == m_netByNumber.cend())
        return fail(node, u"net %1 is not declared by the board"_s.arg(kicadNumber));
    *index = found.value();
    return true;
}

bool Reader::readLayers(const SExprNode &layers)
{
    // Keyed by KiCad's layer number, so the copper list comes out in that order: (0 F.Cu) (31
    // B.Cu) (1 In1.Cu) gives F.Cu, In1.Cu, B.Cu. A repeated number keeps its first name.
    std::map<int, QString> copper;
    for (SExprNode entry = layers.firstChild().next(); entry; entry = entry.next()) {
        double index = 0;
        // Each entry must be a list whose head is a number.
        if (!entry.isList() || !number(entry, 0, &index))
            return fail(entry ? entry : layers, u"a layer entry is not (number name type)"_s);
        const QString layerName = entry.child(1).text();
        if (layerName.endsWith(".Cu"_L1))
            copper.emplace(int(index), layerName);
    }
    if (copper.empty())
        return fail(layers, u"the board has no copper layer"_s);
    for (const auto &entry : copper) {
        m_board.copperLayers << entry.second;
        // Filled in step with copperLayers so both lists share indices.
        m_copperNames << entry.second.toUtf8();
    }
    return true;
}

bool Reader::readStackup(const SExprNode &stackup)
{
    // Each (layer ...) of the stackup is classified by its type. Copper and solder mask get
    // KiCad's default thickness, and dielectrics start at zero thickness until (thickness ...)
    // sets it. Explicit thickness, permittivity, loss tangent and material then override the
    // defaults.
    QList<StackupLayer> layers;
    for (SExprNode entry = stackup.firstChild().next(); entry; entry = entry.next()) {
        if (entry.head() != "layer"_v)
            continue;
        const QString layerName = entry.child(1).text();
        const SExprNode typeNode = entry.find("type"_v);
        const QString type = typeNode ? typeNode.child(1).text() : QString();
        StackupLayer layer;
        layer.name = layerName;
        if (type == "copper"_L1) {
            layer.kind = StackupLayer::Copper;
            layer.thickness = defaultCopperThickness;
            layer.epsilonR = 1;
        } else if (type == "core"_L1 || type == "prepreg"_L1 || layerName.startsWith("dielectric"_L1)) {
            layer.kind = StackupLayer::Dielectric;
            layer.thickness = 0;
            layer.material = u"FR4"_s;
            layer.epsilonR = defaultDielectricPermittivity;
            layer.lossTangent = defaultDielectricLossTangent;
        } else if (type.contains("Solder Mask"_L1)) {
            layer.kind = StackupLayer::SolderMask;
            layer.thickness = defaultMaskThickness;
            layer.epsilonR = defaultMaskPermittivity;
        } else {
            continue; // silkscreen and paste take no part in the cross-section
        }
        // A dielectric may hold sublayers: each "addsublayer" starts the next one.
        int sublayer = 1;
        // Starts after the head and the layer name.
        for (SExprNode item = entry.firstChild().next().next(); item; item = item.next()) {
            if (item.isAtom() && item.atom() == "addsublayer"_v) {
                layers << layer;
                layer.name = u"%1 (%2)"_s.arg(layerName).arg(++sublayer);
                continue;
            }
            const QByteArrayView key = item.head();
            if (key == "thickness"_v) {
                if (!number(item, 1, &layer.thickness))
                    return false;
            } else if (key == "epsilon_r"_v) {
                if (!number(item, 1, &layer.epsilonR))
                    return false;
            } else if (key == "loss_tangent"_v) {
                if (!number(item, 1, &layer.lossTangent))
                    return false;
            } else if (key == "material"_v) {
                layer.material = item.child(1).text();
            }
        }
        layers << layer;
    }
    QStringList copper;
    for (const StackupLayer &layer : std::as_const(layers)) {
        if (layer.kind == StackupLayer::Copper)
            copper << layer.name;
    }
    // The stackup must name exactly the board's copper layers in the same order, since later code
    // relates the two lists position by position.
    if (copper != m_board.copperLayers)
        return fail(stackup, u"the stackup's copper layers (%1) are not the board's (%2)"_s.arg(
                                 copper.join(u", "), m_board.copperLayers.join(u", ")));
    m_board.stackup = layers;
    return true;
}

void Reader::defaultStackup()
{
    // Splits what is left of the board thickness evenly among the dielectrics. A 1.6 mm board with
    // 4 copper layers gives (1.6 - 0.02 - 0.14) / 3 = 0.48 each. With 2 layers it gives (1.6 -
    // 0.02 - 0.07) / 1 = 1.51.
    const int copper = int(m_board.copperLayers.size());
    const int dielectrics = std::max(1, copper - 1);
    const double dielectric =
        (m_board.thickness - 2 * defaultMaskThickness - copper * defaultCopperThickness) / dielectrics;
    QList<StackupLayer> layers;
    layers << StackupLayer{u"F.Mask"_s, StackupLayer::SolderMask, QString(), defaultMaskThickness,
                           defaultMaskPermittivity, 0};
    for (int i = 0; i < copper; ++i) {
        layers << StackupLayer{m_board.copperLayers.at(i), StackupLayer::Copper, QString(), defaultCopperThickness,
                               1, 0};
        // A dielectric goes between each pair of adjacent copper layers. A single copper layer
        // gets one below it, so the board still has a substrate.
        if (i + 1 < copper || copper == 1) {
            layers << StackupLayer{u"dielectric %1"_s.arg(i + 1), StackupLayer::Dielectric, u"FR4"_s, dielectric,
                                   defaultDielectricPermittivity, defaultDielectricLossTangent};
        }
    }
    layers << StackupLayer{u"B.Mask"_s, StackupLayer::SolderMask, QString(), defaultMaskThickness,
                           defaultMaskPermittivity, 0};
    m_board.stackup = layers;
}

bool Reader::declareNet(const SExprNode &node)
{
    double numberValue = 0;
    if (!number(node, 1, &numberValue))
        return false;
    const SExprNode nameNode = node.child(2);
    if (!nameNode.isAtom())
        return fail(node, u"a net has no name"_s);
    const QString netName = nameNode.text();
    // Net 0 or an empty name is not entered, so netOf maps it to -1.
    if (int(numberValue) == 0 || netName.isEmpty())
        return true; // KiCad's "no net"
    if (m_board.netIndex(netName) >= 0)
        return fail(node, u"net \"%1\" is declared twice"_s.arg(netName));
    const int type = netTypeForName(netName);
    // The KiCad number maps to the position the net is appended at.
    m_netByNumber.insert(int(numberValue), int(m_board.nets.size()));
    m_board.nets.append({netName, type, netName, type});
    return true;
}

QStringList Reader::copperLayersOf(const SExprNode &layers) const
{
    // One bit per copper index, so repeats collapse and the result follows board order, whatever
    // order the list names them in.
    quint64 wanted = 0;
    // Shifting a 64-bit 1 by 64 is undefined, so 64 or more layers take every bit directly. Four
    // layers give 0b1111.
    const quint64 all = m_copperNames.size() >= 64 ? ~quint64(0) : (quint64(1) << m_copperNames.size()) - 1;
    for (SExprNode item = layers.firstChild().next(); item; item = item.next()) {
        const QByteArrayView name = item.atom();
        if (name == "*.Cu"_v) {
            wanted |= all;
        } else if (name == "F&B.Cu"_v) {
            // Front and back are the first and last copper layers: with 4 layers, bits 0 and 3.
            wanted |= 1 | (quint64(1) << (m_copperNames.size() - 1));
        } else if (name.endsWith(".Cu"_v)) {
            const int index = copperIndex(name);
            if (index >= 0)
                wanted |= quint64(1) << index;
        }
    }
    QStringList ordered;
    for (int i = 0; i < m_board.copperLayers.size(); ++i) {
        if (wanted & (quint64(1) << i))
            ordered << m_board.copperLayers.at(i);
    }
    return ordered;
}

bool Reader::customPadPath(const SExprNode &primitives, QPainterPath *path)
{
    // Merges each primitive into the pad's path. Filled areas are added as they are, and a
    // primitive with a width also adds the band its stroke covers. Polygons are always added
    // filled. Lines and arcs add only their stroke, so with zero width they add nothing. Unknown
    // primitive kinds are skipped.
    for (SExprNode item = primitives.firstChild().next(); item; item = item.next()) {
        const QByteArrayView kind = item.head();
        double strokeWidth = 0;
        if (!width(item, &strokeWidth))
            return false;
        const SExprNode fill = item.find("fill"_v);
        // A missing (fill ...) counts as unfilled; any value other than "none" or "no" counts as
        // filled.
        const bool filled = fill ? fill.child(1).atom() != "none"_v && fill.child(1).atom() != "no"_v : false;
        QPainterPath shape;
        bool closed = false;
        if (kind == "gr_poly"_v) {
            QPolygonF polygon;
            if (!points(item, &polygon))
                return false;
            shape.addPolygon(polygon);
            shape.closeSubpath();
            closed = true;
            path->addPath(shape); // custom pad polygons are always filled
        } else if (kind == "gr_line"_v) {
            QPointF start, end;
            if (!point(item, "start"_v, &start) || !point(item, "end"_v, &end))
                return false;
            shape.moveTo(start);
            shape.lineTo(end);
        } else if (kind == "gr_circle"_v) {
            QPointF center, end;
            if (!point(item, "center"_v, &center) || !point(item, "end"_v, &end))
                return false;
            const double radius = QLineF(center, end).length();
            if (filled || strokeWidth == 0) {
                // The stroke reaches half its width beyond the radius: radius 1 and width 0.2 give
                // a disc of radius 1.1, with no separate stroke added.
                path->addEllipse(center, radius + strokeWidth / 2, radius + strokeWidth / 2);
                continue;
            }
            // An unfilled circle with a width is kept as an outline here and becomes a ring
            // through the stroker below.
            shape.addEllipse(center, radius, radius);
        } else if (kind == "gr_rect"_v) {
            QPointF start, end;
            if (!point(item, "start"_v, &start) || !point(item, "end"_v, &end))
                return false;
            shape.addRect(QRectF(start, end).normalized());
            closed = true;
            if (filled || strokeWidth == 0)
                path->addPath(shape);
        } else if (kind == "gr_arc"_v) {
            QPolygonF points;
            if (!arc(item, &points))
                return false;
            shape.addPolygon(points);
        } else {
            continue;
        }
        if (strokeWidth > 0) {
            QPainterPathStroker stroker;
            // Round caps and joins make line ends and corners follow the drawn pen.
            stroker.setWidth(strokeWidth);
            stroker.setCapStyle(Qt::RoundCap);
            stroker.setJoinStyle(Qt::RoundJoin);
            path->addPath(stroker.createStroke(shape));
        }
        Q_UNUSED(closed);
    }
    return true;
}

bool Reader::readPad(const SExprNode &node, const Placement &footprint, Pad *pad)
{
    // A pad starts (pad number type shape ...); the remaining children may come in any order.
    const SExprNode numberNode = node.child(1);
    const SExprNode typeNode = numberNode.next();
    const SExprNode shapeNode = typeNode.next();
    if (!numberNode.isAtom() || !typeNode.isAtom() || !shapeNode.isAtom())
        return fail(node, u"a pad is not (pad number type shape ...)"_s);
    pad->number = numberNode.text();
    pad->type = word(typeNode.atom());
    pad->shape = word(shapeNode.atom());

    // One pass over the pad's attributes.
    geometry::PadShape shape;
    SExprNode atNode, sizeNode, layersNode, chamferNode, deltaNode, optionsNode, primitivesNode;
    for (SExprNode item = shapeNode.next(); item; item = item.next()) {
        const QByteArrayView key = item.head();
        bool ok = true;
        if (key == "at"_v) {
            atNode = item;
        } else if (key == "size"_v) {
            sizeNode = item;
        } else if (key == "layers"_v) {
            layersNode = item;
        } else if (key == "net"_v) {
            // The pad's net is resolved through the declared KiCad numbers as it is met.
            ok = netOf(item, &pad->net);
        } else if (key == "drill"_v) {
            // Reads (drill 0.8) as 0.8 by 0.8 and (drill oval 1.2 0.6) as 1.2 by 0.6. An oval with
            // one value is as wide as it is tall. A drill whose first value is not a number leaves
            // the drill unset.
            SExprNode value = item.firstChild().next();
            const bool oval = value.isAtom() && value.atom() == "oval"_v;
            if (oval)
                value = value.next();
            bool read = false;
            const double first = value.isAtom() ? value.toDouble(&read) : 0;
            if (read) {
                double second = first;
                if (oval && value.next().isAtom())
                    second = value.next().toDouble(&read);
                if (!read)
                    return fail(item, u"expected a number in (drill ...)"_s);
                pad->drill = QSizeF(first, second);
            }
        } else if (key == "roundrect_rratio"_v) {
            ok = number(item, 1, &shape.roundRatio);
        } else if (key == "chamfer_ratio"_v) {
            ok = number(item, 1, &shape.chamferRatio);
        } else if (key == "chamfer"_v) {
            chamferNode = item;
        } else if (key == "rect_delta"_v) {
            deltaNode = item;
        } else if (key == "options"_v) {
            optionsNode = item;
        } else if (key == "primitives"_v) {
            primitivesNode = item;
        }
        if (!ok)
            return false;
    }
    if (!atNode)
        return fail(node, u"(pad ...) has no position (at x y)"_s);
    if (!sizeNode)
        return fail(node, u"(pad ...) has no (size x y)"_s);
    if (!layersNode)
        return fail(node, u"pad \"%1\" has no (layers ...)"_s.arg(pad->number));
    QPointF local, size;
    if (!xy(atNode, &local) || !xy(sizeNode, &size))
        return false;
    const SExprNode angle = atNode.child(3);
    // The angle is taken as given, not added to the footprint's, while the position below is
    // mapped through the footprint's placement.
    if (angle.isAtom() && angle.atom() != "unlocked"_v && !number(atNode, 3, &pad->angle))
        return false; // the files give pads their absolute orientation
    pad->position = footprint.map(local);
    pad->size = QSizeF(size.x(), size.y());
    pad->layers = copperLayersOf(layersNode);
    if (chamferNode) {
        for (SExprNode corner = chamferNode.firstChild().next(); corner; corner = corner.next())
            shape.chamferedCorners << QString::fromLatin1(corner.atom());
    }
    if (deltaNode) {
        QPointF d;
        if (!xy(deltaNode, &d))
            return false;
        shape.delta = QSizeF(d.x(), d.y());
    }

    shape.shape = pad->shape;
    shape.size = pad->size;
    QPolygonF outline;
    // The custom pad's body is its anchor shape, a rectangle by default, joined under winding fill
    // with the primitives' areas. The union is then reduced to one polygon by
    // geometry::largestPolygon.
    if (pad->shape == "custom"_L1) {
        QString anchor = u"rect"_s;
        if (optionsNode) {
            if (const SExprNode anchorNode = optionsNode.find("anchor"_v))
                anchor = QString::fromLatin1(anchorNode.child(1).atom());
        }
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        shape.shape = anchor;
        path.addPolygon(geometry::padOutline(shape));
        path.closeSubpath();
        if (primitivesNode && !customPadPath(primitivesNode, &path))
            return false;
        outline = geometry::largestPolygon(path);
    } else {
        outline = geometry::padOutline(shape);
    }
    pad->polygon.reserve(outline.size());
    // The outline is built around the origin, then turned by the pad's own angle and moved to its
    // board position.
    const geometry::Rotation rotation(pad->angle);
    for (const QPointF &p : std::as_const(outline))
        pad->polygon << pad->position + rotation(p);
    return true;
}

bool Reader::readFootprint(const SExprNode &node)
{
    Footprint footprint;
    const SExprNode id = node.child(1);
    // The name is the footprint's "library:footprint" as the file gives it; importBoard splits and
    // rewrites it.
    if (!id.isAtom())
        return fail(node, u"a footprint has no name"_s);
    footprint.cell = id.text();
    footprint.layer = layer(node);
    if (footprint.layer.isEmpty())
        return fail(node, u"footprint \"%1\" has no (layer ...)"_s.arg(footprint.cell));
    Placement placement;
    if (!at(node, &placement))
        return false;
    footprint.position = placement.position;
    footprint.angle = placement.angle;

    // Starts after the head and the name; fp_text covers older files, property newer ones.
    for (SExprNode item = node.firstChild().next().next(); item; item = item.next()) {
        const QByteArrayView kind = item.head();
        if (kind == "pad"_v) {
            Pad pad;
            if (!readPad(item, placement, &pad))
                return false;
            // Pads without a number, such as mounting holes, are named "NP" and then told apart by
            // uniquePadNames.
            pad.name = pad.number.isEmpty() ? u"NP"_s : pad.number;
            footprint.pads << std::move(pad);
        } else if (kind == "fp_text"_v) {
            const QByteArrayView role = item.child(1).atom();
            if (role == "reference"_v)
                footprint.reference = item.child(2).text();
            else if (role == "value"_v)
                footprint.value = item.child(2).text();
        } else if (kind == "property"_v) {
            const QString key = item.child(1).text();
            if (key == "Reference"_L1)
                footprint.reference = item.child(2).text();
            else if (key == "Value"_L1)
                footprint.value = item.child(2).text();
        } else if (kind.startsWith("fp_"_v)) {
            if (!readGraphic(item, &placement))
                return false;
        }
    }
    uniquePadNames(footprint.pads);
    // Instances are named by their reference, made unique for duplicates and footprints without one.
    QString base = footprint.reference.isEmpty() || footprint.reference.contains(u'*')
                       ? u"FP%1"_s.arg(m_board.footprints.size() + 1)
                       : footprint.reference;
    footprint.name = base;
    for (int n = 2; m_footprintNames.contains(footprint.name); ++n)
        footprint.name = u"%1_%2"_s.arg(base).arg(n);
    m_footprintNames.insert(footprint.name);
    m_board.footprints << std::move(footprint);
    return true;
}

bool Reader::readGraphic(const SExprNode &node, const Placement *footprint)
{
    // Drops the three-character prefix, "gr_" or "fp_", leaving the drawing kind.
    const QByteArrayView kind = node.head().sliced(3); // gr_ and fp_ alike
    if (kind != "line"_v && kind != "arc"_v && kind != "circle"_v && kind != "rect"_v && kind != "poly"_v)
        return true; // texts and dimensions
    const int copperIndex = copperLayer(node);
    const bool copper = copperIndex >= 0;
    // Copper drawings use the board's own layer name; others keep the file's.
    const QString layerName = copper ? m_board.copperLayers.at(copperIndex) : layer(node);
    if (!copper && !isKeptGraphicLayer(layerName))
        return true;
    Graphic graphic;
    graphic.layer = layerName;
    if (!width(node, &graphic.width))
        return false;
    if (const SExprNode fill = node.find("fill"_v))
        graphic.filled = fill.child(1).atom() == "solid"_v || fill.child(1).atom() == "yes"_v;
    QPolygonF &points = graphic.points;
    if (kind == "line"_v) {
        QPointF start, end;
        if (!point(node, "start"_v, &start) || !point(node, "end"_v, &end))
            return false;
        points << start << end;
    } else if (kind == "arc"_v) {
        if (!arc(node, &points))
            return false;
    } else if (kind == "circle"_v) {
        QPointF center, end;
        if (!point(node, "center"_v, &center) || !point(node, "end"_v, &end))
            return false;
        points = geometry::circle(center, QLineF(center, end).length());
        // Repeating the first point closes the circle's outline.
        points << points.first();
    } else if (kind == "rect"_v) {
        QPointF start, end;
        if (!point(node, "start"_v, &start) || !point(node, "end"_v, &end))
            return false;
        // Five points trace the rectangle and return to its start.
        points << start << QPointF(end.x(), start.y()) << end << QPointF(start.x(), end.y()) << start;
    } else { // poly
        if (!this->points(node, &points))
            return false;
        if (!points.isEmpty())
            points << points.first();
    }
    // Drawings inside a footprint are given relative to it; board drawings arrive with a null
    // placement and are already absolute.
    if (footprint) {
        for (QPointF &p : points)
            p = footprint->map(p);
    }
    if (!copper) {
        m_board.graphics << std::move(graphic);
        return true;
    }
    // Drawings on copper are copper without a net: closed shapes as areas, lines as tracks.
    const bool closed = points.size() > 2 && points.first() == points.last();
    if (closed && (graphic.filled || kind == "poly"_v || graphic.width == 0)) {
        points.removeLast();
        m_board.zones << Zone{layerName, -1, points, {points}};
    } else {
        for (qsizetype i = 1; i < points.size(); ++i)
            m_board.tracks << Track{layerName, -1, graphic.width, points.at(i - 1), points.at(i), false, QPointF()};
    }
    return true;
}

bool Reader::readTrack(const SExprNode &node, bool arc)
{
    // One pass over the children: boards hold thousands of tracks.
    Track track;
    track.isArc = arc;
    int copper = -1;
    bool start = false, end = false, mid = false;
    for (SExprNode item = node.firstChild().next(); item; item = item.next()) {
        const QByteArrayView key = item.head();
        bool ok = true;
        // Each flag records that its point was read; a failed read also stops the loop through ok.
        if (key == "start"_v)
            ok = start = xy(item, &track.start);
        else if (key == "end"_v)
            ok = end = xy(item, &track.end);
        else if (key == "mid"_v)
            ok = mid = xy(item, &track.mid);
        else if (key == "width"_v)
            ok = number(item, 1, &track.width);
        else if (key == "layer"_v)
            copper = copperIndex(item.child(1).atom());
        else if (key == "net"_v)
            ok = netOf(item, &track.net);
        if (!ok)
            return false;
    }
    if (copper < 0)
        return fail(node, u"a track lies on \"%1\", which is not a copper layer"_s.arg(layer(node)));
    // Arcs also need their middle point.
    if (!start || !end || (arc && !mid))
        return fail(node, u"(%1 ...) has no (start x y), (end x y)%2"_s.arg(name(node.head()), arc ? u" or (mid x y)"_s : QString()));
    track.layer = m_board.copperLayers.at(copper);
    m_board.tracks << std::move(track);
    return true;
}

bool Reader::readVia(const SExprNode &node)
{
    Via via;
    Placement placement;
    if (!at(node, &placement))
        return false;
    via.position = placement.position;
    const SExprNode size = node.find("size"_v);
    if (!size)
        return fail(node, u"a via has no (size ...)"_s);
    if (!number(size, 1, &via.diameter) || !optionalNumber(node, "drill"_v, &via.drill) || !net(node, &via.net))
        return false;
    // A via without (layers ...) spans every copper layer, first to last.
    via.fromLayer = m_board.copperLayers.first();
    via.toLayer = m_board.copperLayers.last();
    if (const SExprNode layers = node.find("layers"_v)) {
        const QString a = layers.child(1).text();
        const QString b = layers.child(2).text();
        if (!m_board.copperLayers.contains(a) || !m_board.copperLayers.contains(b))
            return fail(layers, u"a via joins layers that are not copper layers"_s);
        // The ends are stored in board order, so (layers B.Cu F.Cu) gives a via from F.Cu to B.Cu.
        const bool inOrder = m_board.copperLayers.indexOf(a) <= m_board.copperLayers.indexOf(b);
        via.fromLayer = inOrder ? a : b;
        via.toLayer = inOrder ? b : a;
    }
    m_board.vias << std::move(via);
    return true;
}

bool Reader::readZone(const SExprNode &node)
{
    // A zone lists several layers with (layers ...) or one with (layer ...). One Zone per copper
    // layer is made, all sharing the outline. Each (filled_polygon ...) is added to the zone of
    // its own layer, or of the first layer when it names none.
    int netIndex = -1;
    if (!net(node, &netIndex))
        return false;
    QStringList layers;
    if (const SExprNode many = node.find("layers"_v))
        layers = copperLayersOf(many);
    else if (m_board.copperLayers.contains(layer(node)))
        layers << layer(node);
    // A zone on no copper layer is skipped without an error.
    if (layers.isEmpty())
        return true; // rule areas on no copper
    QPolygonF outline;
    if (const SExprNode polygon = node.find("polygon"_v)) {
        if (!points(polygon, &outline))
            return false;
    }
    QList<Zone> perLayer;
    for (const QString &layerName : std::as_const(layers))
        perLayer << Zone{layerName, netIndex, outline, {}};
    for (SExprNode item = node.firstChild().next(); item; item = item.next()) {
        if (item.head() != "filled_polygon"_v)
            continue;
        QPolygonF fill;
        if (!points(item, &fill))
            return false;
        // A fill naming a layer outside the zone's own layers fails below.
        const QString fillLayer = item.find("layer"_v) ? layer(item) : layers.first();
        const qsizetype index = layers.indexOf(fillLayer);
        if (index < 0)
            return fail(item, u"a zone is filled on \"%1\", which is not one of its layers"_s.arg(fillLayer));
        perLayer[index].fills << fill;
    }
    // Keep-out areas have no net and no fill: nothing of them is copper.
    if (node.find("keepout"_v) && netIndex < 0) {
        bool anyFill = false;
        for (const Zone &zone : std::as_const(perLayer))
            anyFill = anyFill || !zone.fills.isEmpty();
        if (!anyFill)
            return true;
    }
    m_board.zones << perLayer;
    return true;
}

bool Reader::read(const SExprNode &root)
{
    // The root's head must be kicad_pcb.
    if (root.head() != "kicad_pcb"_v)
        return fail(root, u"not a KiCad board: the file does not start with (kicad_pcb"_s);
    // Layers, stackup and nets first: the items refer to them.
    SExprNode stackup;
    bool haveLayers = false;
    qsizetype footprints = 0, tracks = 0, vias = 0;
    // First pass: only the items others depend on are read; the rest are counted so the lists
    // below can be reserved once.
    for (SExprNode item = root.firstChild().next(); item; item = item.next()) {
        const QByteArrayView kind = item.head();
        if (kind == "segment"_v || kind == "arc"_v)
            ++tracks;
        else if (kind == "via"_v)
            ++vias;
        else if (kind == "footprint"_v || kind == "module"_v)
            ++footprints;
        else if (kind == "general"_v) {
            if (!optionalNumber(item, "thickness"_v, &m_board.thickness))
                return false;
        } else if (kind == "layers"_v) {
            if (!readLayers(item))
                return false;
            haveLayers = true;
        } else if (kind == "setup"_v) {
            // Kept for after the loop, because readStackup checks it against the copper layers,
            // which must be known by then.
            stackup = item.find("stackup"_v);
        } else if (kind == "net"_v) {
            if (!declareNet(item))
                return false;
        }
    }
    if (!haveLayers)
        return fail(root, u"the board has no (layers ...)"_s);
    m_board.footprints.reserve(footprints);
    m_board.tracks.reserve(tracks);
    m_board.vias.reserve(vias);
    if (stackup) {
        if (!readStackup(stackup))
            return false;
    } else {
        defaultStackup();
    }

    // Second pass: every layer, stackup and net is known now, whatever order the file used.
    for (SExprNode item = root.firstChild().next(); item; item = item.next()) {
        const QByteArrayView kind = item.head();
        bool ok = true;
        if (kind == "footprint"_v || kind == "module"_v)
            ok = readFootprint(item);
        else if (kind == "segment"_v)
            ok = readTrack(item, false);
        else if (kind == "arc"_v)
            ok = readTrack(item, true);
        else if (kind == "via"_v)
            ok = readVia(item);
        else if (kind == "zone"_v)
            ok = readZone(item);
        else if (kind.startsWith("gr_"_v))
            ok = readGraphic(item, nullptr);
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

bool KicadBoardReader::read(const QByteArray &text, Board *board, QString *error)
{
    SExprDocument document;
    QString reason;
    // "pts" lists are left as raw text for Reader::points, which reads plain point lists without
    // building a node for each.
    if (!document.parse(text, &reason, {"pts"_v})) {
        if (error)
            *error = reason;
        return false;
    }
    // Filled separately so that a failed read leaves *board as it was.
    Board result;
    Reader reader(result);
    if (!reader.read(document.root())) {
        if (error)
            *error = reader.error();
        return false;
    }
    *board = std::move(result);
    return true;
}

bool KicadBoardReader::readFile(const QString &path, Board *board, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = u"%1: cannot read the file: %2"_s.arg(path, file.errorString());
        return false;
    }
    QString reason;
    Board result;
    if (!read(file.readAll(), &result, &reason)) {
        if (error)
            *error = path + u':' + reason.mid(reason.startsWith("line "_L1) ? 5 : 0);
        return false;
    }
    // The path as given; importBoard replaces it with the absolute path.
    result.sourceFile = path;
    *board = std::move(result);
    return true;
}

} // namespace tarnhost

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

struct Placement
{
    QPointF position;
    double angle = 0;
    QPointF map(const QPointF &local) const { return position + geometry::rotated(local, angle); }
};

class Reader
{
public:
    explicit Reader(Board &board) : m_board(board) {}
    bool read(const SExprNode &root);
    QString error() const { return m_error; }

private:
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
    bool net(const SExprNode &list, int *index);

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

    Board &m_board;
    QString m_error;
    QHash<int, int> m_netByNumber;
    QSet<QString> m_footprintNames;
};

bool Reader::number(const SExprNode &list, int index, double *value)
{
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
    double x = 0, y = 0;
    if (!number(list, 1, &x) || !number(list, 2, &y))
        return false;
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
    const SExprNode node = list.find(key);
    return !node || number(node, 1, value);
}

bool Reader::at(const SExprNode &list, Placement *placement)
{
    const SExprNode node = list.find("at");
    if (!node)
        return fail(list, u"(%1 ...) has no position (at x y)"_s.arg(name(list.head())));
    if (!xy(node, &placement->position))
        return false;
    placement->angle = 0;
    const SExprNode angle = node.child(3);
    if (angle && angle.isAtom() && angle.atom() != "unlocked")
        return number(node, 3, &placement->angle);
    return true;
}

bool Reader::width(const SExprNode &list, double *value)
{
    *value = 0;
    SExprNode node = list.find("width");
    if (!node) {
        if (const SExprNode stroke = list.find("stroke"))
            node = stroke.find("width");
    }
    return !node || number(node, 1, value);
}

QString Reader::layer(const SExprNode &list) const
{
    const SExprNode node = list.find("layer");
    return node ? node.child(1).text() : QString();
}

bool Reader::points(const SExprNode &list, QPolygonF *polygon)
{
    const SExprNode pts = list.find("pts");
    if (!pts)
        return fail(list, u"(%1 ...) has no points (pts ...)"_s.arg(name(list.head())));
    for (SExprNode item = pts.firstChild().next(); item; item = item.next()) {
        if (item.head() == "xy") {
            QPointF p;
            if (!xy(item, &p))
                return false;
            *polygon << p;
        } else if (item.head() == "arc") {
            QPointF start, mid, end;
            if (!point(item, "start", &start) || !point(item, "mid", &mid) || !point(item, "end", &end))
                return false;
            *polygon << geometry::arcThrough(start, mid, end);
        }
    }
    return true;
}

bool Reader::net(const SExprNode &list, int *index)
{
    *index = -1;
    const SExprNode node = list.find("net");
    if (!node)
        return true;
    double numberValue = 0;
    if (!number(node, 1, &numberValue))
        return false;
    const int kicadNumber = int(numberValue);
    if (kicadNumber == 0)
        return true;
    const auto found = m_netByNumber.constFind(kicadNumber);
    if (found == m_netByNumber.cend())
        return fail(node, u"net %1 is not declared by the board"_s.arg(kicadNumber));
    *index = found.value();
    return true;
}

bool Reader::readLayers(const SExprNode &layers)
{
    std::map<int, QString> copper;
    for (SExprNode entry = layers.firstChild().next(); entry; entry = entry.next()) {
        double index = 0;
        if (!entry.isList() || !number(entry, 0, &index))
            return fail(entry ? entry : layers, u"a layer entry is not (number name type)"_s);
        const QString layerName = entry.child(1).text();
        if (layerName.endsWith(".Cu"_L1))
            copper.emplace(int(index), layerName);
    }
    if (copper.empty())
        return fail(layers, u"the board has no copper layer"_s);
    for (const auto &entry : copper)
        m_board.copperLayers << entry.second;
    return true;
}

bool Reader::readStackup(const SExprNode &stackup)
{
    QList<StackupLayer> layers;
    for (SExprNode entry = stackup.firstChild().next(); entry; entry = entry.next()) {
        if (entry.head() != "layer")
            continue;
        const QString layerName = entry.child(1).text();
        const SExprNode typeNode = entry.find("type");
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
        for (SExprNode item = entry.firstChild().next().next(); item; item = item.next()) {
            if (item.isAtom() && item.atom() == "addsublayer") {
                layers << layer;
                layer.name = u"%1 (%2)"_s.arg(layerName).arg(++sublayer);
                continue;
            }
            const QByteArrayView key = item.head();
            if (key == "thickness") {
                if (!number(item, 1, &layer.thickness))
                    return false;
            } else if (key == "epsilon_r") {
                if (!number(item, 1, &layer.epsilonR))
                    return false;
            } else if (key == "loss_tangent") {
                if (!number(item, 1, &layer.lossTangent))
                    return false;
            } else if (key == "material") {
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
    if (copper != m_board.copperLayers)
        return fail(stackup, u"the stackup's copper layers (%1) are not the board's (%2)"_s.arg(
                                 copper.join(u", "), m_board.copperLayers.join(u", ")));
    m_board.stackup = layers;
    return true;
}

void Reader::defaultStackup()
{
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
    if (int(numberValue) == 0 || netName.isEmpty())
        return true; // KiCad's "no net"
    if (m_board.netIndex(netName) >= 0)
        return fail(node, u"net \"%1\" is declared twice"_s.arg(netName));
    const int type = netTypeForName(netName);
    m_netByNumber.insert(int(numberValue), int(m_board.nets.size()));
    m_board.nets.append({netName, type, netName, type});
    return true;
}

QStringList Reader::copperLayersOf(const SExprNode &layers) const
{
    QSet<QString> wanted;
    for (SExprNode item = layers.firstChild().next(); item; item = item.next()) {
        const QString layerName = item.text();
        if (layerName == "*.Cu"_L1) {
            for (const QString &copper : m_board.copperLayers)
                wanted << copper;
        } else if (layerName == "F&B.Cu"_L1) {
            wanted << m_board.copperLayers.first() << m_board.copperLayers.last();
        } else if (layerName.endsWith(".Cu"_L1)) {
            wanted << layerName;
        }
    }
    QStringList ordered;
    for (const QString &copper : m_board.copperLayers) {
        if (wanted.contains(copper))
            ordered << copper;
    }
    return ordered;
}

bool Reader::customPadPath(const SExprNode &primitives, QPainterPath *path)
{
    for (SExprNode item = primitives.firstChild().next(); item; item = item.next()) {
        const QByteArrayView kind = item.head();
        double strokeWidth = 0;
        if (!width(item, &strokeWidth))
            return false;
        const SExprNode fill = item.find("fill");
        const bool filled = fill ? fill.child(1).atom() != "none" && fill.child(1).atom() != "no" : false;
        QPainterPath shape;
        bool closed = false;
        if (kind == "gr_poly") {
            QPolygonF polygon;
            if (!points(item, &polygon))
                return false;
            shape.addPolygon(polygon);
            shape.closeSubpath();
            closed = true;
            path->addPath(shape); // custom pad polygons are always filled
        } else if (kind == "gr_line") {
            QPointF start, end;
            if (!point(item, "start", &start) || !point(item, "end", &end))
                return false;
            shape.moveTo(start);
            shape.lineTo(end);
        } else if (kind == "gr_circle") {
            QPointF center, end;
            if (!point(item, "center", &center) || !point(item, "end", &end))
                return false;
            const double radius = QLineF(center, end).length();
            if (filled || strokeWidth == 0) {
                path->addEllipse(center, radius + strokeWidth / 2, radius + strokeWidth / 2);
                continue;
            }
            shape.addEllipse(center, radius, radius);
        } else if (kind == "gr_rect") {
            QPointF start, end;
            if (!point(item, "start", &start) || !point(item, "end", &end))
                return false;
            shape.addRect(QRectF(start, end).normalized());
            closed = true;
            if (filled || strokeWidth == 0)
                path->addPath(shape);
        } else if (kind == "gr_arc") {
            QPointF start, end;
            if (!point(item, "start", &start) || !point(item, "end", &end))
                return false;
            QPolygonF arc;
            if (const SExprNode mid = item.find("mid")) {
                QPointF middle;
                if (!xy(mid, &middle))
                    return false;
                arc = geometry::arcThrough(start, middle, end);
            } else {
                double degrees = 0;
                if (!optionalNumber(item, "angle", &degrees))
                    return false;
                arc = geometry::arcAbout(start, end, degrees);
            }
            shape.addPolygon(arc);
        } else {
            continue;
        }
        if (strokeWidth > 0) {
            QPainterPathStroker stroker;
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
    const SExprNode numberNode = node.child(1);
    const SExprNode typeNode = node.child(2);
    const SExprNode shapeNode = node.child(3);
    if (!numberNode.isAtom() || !typeNode.isAtom() || !shapeNode.isAtom())
        return fail(node, u"a pad is not (pad number type shape ...)"_s);
    pad->number = numberNode.text();
    pad->type = QString::fromLatin1(typeNode.atom());
    pad->shape = QString::fromLatin1(shapeNode.atom());
    Placement local;
    if (!at(node, &local))
        return false;
    pad->position = footprint.map(local.position);
    pad->angle = local.angle; // the files give pads their absolute orientation
    QPointF size;
    if (!point(node, "size", &size))
        return false;
    pad->size = QSizeF(size.x(), size.y());
    if (const SExprNode drill = node.find("drill")) {
        SExprNode value = drill.firstChild().next();
        const bool oval = value && value.isAtom() && value.atom() == "oval";
        if (oval)
            value = value.next();
        bool ok = false;
        const double first = value.isAtom() ? value.toDouble(&ok) : 0;
        if (ok) {
            double second = first;
            if (oval && value.next().isAtom())
                second = value.next().toDouble(&ok);
            if (!ok)
                return fail(drill, u"expected a number in (drill ...)"_s);
            pad->drill = QSizeF(first, second);
        }
    }
    const SExprNode layers = node.find("layers");
    if (!layers)
        return fail(node, u"pad \"%1\" has no (layers ...)"_s.arg(pad->number));
    pad->layers = copperLayersOf(layers);
    if (!net(node, &pad->net))
        return false;

    geometry::PadShape shape;
    shape.shape = pad->shape;
    shape.size = pad->size;
    if (!optionalNumber(node, "roundrect_rratio", &shape.roundRatio)
        || !optionalNumber(node, "chamfer_ratio", &shape.chamferRatio))
        return false;
    if (const SExprNode chamfer = node.find("chamfer")) {
        for (SExprNode corner = chamfer.firstChild().next(); corner; corner = corner.next())
            shape.chamferedCorners << QString::fromLatin1(corner.atom());
    }
    if (const SExprNode delta = node.find("rect_delta")) {
        QPointF d;
        if (!xy(delta, &d))
            return false;
        shape.delta = QSizeF(d.x(), d.y());
    }
    QPolygonF outline;
    if (pad->shape == "custom"_L1) {
        QString anchor = u"rect"_s;
        if (const SExprNode options = node.find("options")) {
            if (const SExprNode anchorNode = options.find("anchor"))
                anchor = QString::fromLatin1(anchorNode.child(1).atom());
        }
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        shape.shape = anchor;
        path.addPolygon(geometry::padOutline(shape));
        path.closeSubpath();
        if (const SExprNode primitives = node.find("primitives")) {
            if (!customPadPath(primitives, &path))
                return false;
        }
        outline = geometry::largestPolygon(path);
    } else {
        outline = geometry::padOutline(shape);
    }
    pad->polygon.reserve(outline.size());
    for (const QPointF &p : std::as_const(outline))
        pad->polygon << pad->position + geometry::rotated(p, pad->angle);
    return true;
}

bool Reader::readFootprint(const SExprNode &node)
{
    Footprint footprint;
    const SExprNode id = node.child(1);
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

    QHash<QString, int> padNames;
    for (SExprNode item = node.firstChild().next().next(); item; item = item.next()) {
        const QByteArrayView kind = item.head();
        if (kind == "pad") {
            Pad pad;
            if (!readPad(item, placement, &pad))
                return false;
            // Pads sharing a number ("MP" twice) stay apart by name.
            const QString base = pad.number.isEmpty() ? u"NP"_s : pad.number;
            int &seen = padNames[base];
            pad.name = ++seen == 1 ? base : u"%1_%2"_s.arg(base).arg(seen);
            footprint.pads << pad;
        } else if (kind == "fp_text") {
            const QByteArrayView role = item.child(1).atom();
            if (role == "reference")
                footprint.reference = item.child(2).text();
            else if (role == "value")
                footprint.value = item.child(2).text();
        } else if (kind == "property") {
            const QString key = item.child(1).text();
            if (key == "Reference"_L1)
                footprint.reference = item.child(2).text();
            else if (key == "Value"_L1)
                footprint.value = item.child(2).text();
        } else if (kind.startsWith("fp_")) {
            if (!readGraphic(item, &placement))
                return false;
        }
    }
    // Instances are named by their reference, made unique for duplicates and footprints without one.
    QString base = footprint.reference.isEmpty() || footprint.reference.contains(u'*')
                       ? u"FP%1"_s.arg(m_board.footprints.size() + 1)
                       : footprint.reference;
    footprint.name = base;
    for (int n = 2; m_footprintNames.contains(footprint.name); ++n)
        footprint.name = u"%1_%2"_s.arg(base).arg(n);
    m_footprintNames.insert(footprint.name);
    m_board.footprints << footprint;
    return true;
}

bool Reader::readGraphic(const SExprNode &node, const Placement *footprint)
{
    const QString layerName = layer(node);
    const bool copper = m_board.copperLayers.contains(layerName);
    if (!copper && !isKeptGraphicLayer(layerName))
        return true;
    QByteArrayView kind = node.head();
    kind = kind.sliced(3); // gr_ and fp_ alike
    Graphic graphic;
    graphic.layer = layerName;
    if (!width(node, &graphic.width))
        return false;
    if (const SExprNode fill = node.find("fill"))
        graphic.filled = fill.child(1).atom() == "solid" || fill.child(1).atom() == "yes";
    QPolygonF &points = graphic.points;
    if (kind == "line") {
        QPointF start, end;
        if (!point(node, "start", &start) || !point(node, "end", &end))
            return false;
        points << start << end;
    } else if (kind == "arc") {
        QPointF start, end;
        if (!point(node, "start", &start) || !point(node, "end", &end))
            return false;
        if (const SExprNode mid = node.find("mid")) {
            QPointF middle;
            if (!xy(mid, &middle))
                return false;
            points = geometry::arcThrough(start, middle, end);
        } else {
            double degrees = 0;
            if (!optionalNumber(node, "angle", &degrees))
                return false;
            points = geometry::arcAbout(start, end, degrees);
        }
    } else if (kind == "circle") {
        QPointF center, end;
        if (!point(node, "center", &center) || !point(node, "end", &end))
            return false;
        points = geometry::circle(center, QLineF(center, end).length());
        points << points.first();
    } else if (kind == "rect") {
        QPointF start, end;
        if (!point(node, "start", &start) || !point(node, "end", &end))
            return false;
        points << start << QPointF(end.x(), start.y()) << end << QPointF(start.x(), end.y()) << start;
    } else if (kind == "poly") {
        if (!this->points(node, &points))
            return false;
        if (!points.isEmpty())
            points << points.first();
    } else {
        return true; // texts and dimensions
    }
    if (footprint) {
        for (QPointF &p : points)
            p = footprint->map(p);
    }
    if (!copper) {
        m_board.graphics << graphic;
        return true;
    }
    // Drawings on copper are copper without a net: closed shapes as areas, lines as tracks.
    const bool closed = points.size() > 2 && points.first() == points.last();
    if (closed && (graphic.filled || kind == "poly" || graphic.width == 0)) {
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
    Track track;
    track.isArc = arc;
    track.layer = layer(node);
    if (!m_board.copperLayers.contains(track.layer))
        return fail(node, u"a track lies on \"%1\", which is not a copper layer"_s.arg(track.layer));
    if (!point(node, "start", &track.start) || !point(node, "end", &track.end)
        || (arc && !point(node, "mid", &track.mid)) || !width(node, &track.width) || !net(node, &track.net))
        return false;
    m_board.tracks << track;
    return true;
}

bool Reader::readVia(const SExprNode &node)
{
    Via via;
    Placement placement;
    if (!at(node, &placement))
        return false;
    via.position = placement.position;
    const SExprNode size = node.find("size");
    if (!size)
        return fail(node, u"a via has no (size ...)"_s);
    if (!number(size, 1, &via.diameter) || !optionalNumber(node, "drill", &via.drill) || !net(node, &via.net))
        return false;
    via.fromLayer = m_board.copperLayers.first();
    via.toLayer = m_board.copperLayers.last();
    if (const SExprNode layers = node.find("layers")) {
        const QString a = layers.child(1).text();
        const QString b = layers.child(2).text();
        if (!m_board.copperLayers.contains(a) || !m_board.copperLayers.contains(b))
            return fail(layers, u"a via joins layers that are not copper layers"_s);
        const bool inOrder = m_board.copperLayers.indexOf(a) <= m_board.copperLayers.indexOf(b);
        via.fromLayer = inOrder ? a : b;
        via.toLayer = inOrder ? b : a;
    }
    m_board.vias << via;
    return true;
}

bool Reader::readZone(const SExprNode &node)
{
    int netIndex = -1;
    if (!net(node, &netIndex))
        return false;
    QStringList layers;
    if (const SExprNode many = node.find("layers"))
        layers = copperLayersOf(many);
    else if (m_board.copperLayers.contains(layer(node)))
        layers << layer(node);
    if (layers.isEmpty())
        return true; // rule areas on no copper
    QPolygonF outline;
    if (const SExprNode polygon = node.find("polygon")) {
        if (!points(polygon, &outline))
            return false;
    }
    QList<Zone> perLayer;
    for (const QString &layerName : std::as_const(layers))
        perLayer << Zone{layerName, netIndex, outline, {}};
    for (SExprNode item = node.firstChild().next(); item; item = item.next()) {
        if (item.head() != "filled_polygon")
            continue;
        QPolygonF fill;
        if (!points(item, &fill))
            return false;
        const QString fillLayer = item.find("layer") ? layer(item) : layers.first();
        const qsizetype index = layers.indexOf(fillLayer);
        if (index < 0)
            return fail(item, u"a zone is filled on \"%1\", which is not one of its layers"_s.arg(fillLayer));
        perLayer[index].fills << fill;
    }
    // Keep-out areas have no net and no fill: nothing of them is copper.
    if (node.find("keepout") && netIndex < 0) {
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
    if (root.head() != "kicad_pcb")
        return fail(root, u"not a KiCad board: the file does not start with (kicad_pcb"_s);
    // Layers, stackup and nets first: the items refer to them.
    SExprNode stackup;
    bool haveLayers = false;
    for (SExprNode item = root.firstChild().next(); item; item = item.next()) {
        const QByteArrayView kind = item.head();
        if (kind == "general") {
            if (!optionalNumber(item, "thickness", &m_board.thickness))
                return false;
        } else if (kind == "layers") {
            if (!readLayers(item))
                return false;
            haveLayers = true;
        } else if (kind == "setup") {
            stackup = item.find("stackup");
        } else if (kind == "net") {
            if (!declareNet(item))
                return false;
        }
    }
    if (!haveLayers)
        return fail(root, u"the board has no (layers ...)"_s);
    if (stackup) {
        if (!readStackup(stackup))
            return false;
    } else {
        defaultStackup();
    }

    for (SExprNode item = root.firstChild().next(); item; item = item.next()) {
        const QByteArrayView kind = item.head();
        bool ok = true;
        if (kind == "footprint" || kind == "module")
            ok = readFootprint(item);
        else if (kind == "segment")
            ok = readTrack(item, false);
        else if (kind == "arc")
            ok = readTrack(item, true);
        else if (kind == "via")
            ok = readVia(item);
        else if (kind == "zone")
            ok = readZone(item);
        else if (kind.startsWith("gr_"))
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
    if (!document.parse(text, &reason)) {
        if (error)
            *error = reason;
        return false;
    }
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
    result.sourceFile = path;
    *board = std::move(result);
    return true;
}

} // namespace tarnhost

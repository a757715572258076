/*
 * Writes a Board as JSON text with one item per line and reads it back. boardToJson assembles the
 * text by hand: every stackup layer, net, footprint, pad, track, via, zone and graphic becomes one
 * compact line, pads are written as a separate flat list that names their footprint, and nets are
 * referred to by name rather than by index. boardFromJson parses the text with QJsonDocument and
 * hands the root object to JsonReader. JsonReader fills a fresh Board section by section,
 * resolving net and footprint names through hashes built from the earlier sections, and checks
 * each layer name against copperLayers. It stops at the first problem with a one-line reason, and
 * the caller's board is only replaced on success.
 */
#include "boardjson.h"

#include "board.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tarnhost {

namespace {

using namespace Qt::StringLiterals;

// Written into every file and required on reading; a different value is rejected.
const auto formatName = "tarnhost layout 1"_L1;

// Dielectric is the fallback; the reader maps any unknown kind text back to Dielectric too.
const char *stackupKindName(StackupLayer::Kind kind)
{
    switch (kind) {
    case StackupLayer::Copper:
        return "copper";
    case StackupLayer::SolderMask:
        return "mask";
    case StackupLayer::Dielectric:
        break;
    }
    return "dielectric";
}

QJsonArray pointJson(const QPointF &point)
{
    return QJsonArray{point.x(), point.y()};
}

// A flat list x0, y0, x1, y1, …; the reader requires an even count.
QJsonArray polygonJson(const QPolygonF &polygon)
{
    QJsonArray coordinates;
    for (const QPointF &point : polygon) {
        coordinates.append(point.x());
        coordinates.append(point.y());
    }
    return coordinates;
}

QByteArray line(const QJsonObject &object)
{
    // Compact output puts a whole object on one line.
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// One JSON value as text (a document must be an object or an array, so it goes through one).
QByteArray scalar(const QJsonValue &value)
{
    // Wraps the value in an array and strips the brackets: 1.6 becomes "[1.6]", then "1.6".
    // Strings come out quoted and escaped.
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

// "key": [ one element per line ]
void appendArray(QByteArray &out, const char *key, const QList<QByteArray> &lines, bool last = false)
{
    // An empty list gives "nets": [] on one line; otherwise each element gets its own line,
    // indented four spaces.
    out += "  \"";
    out += key;
    out += "\": [";
    for (qsizetype i = 0; i < lines.size(); ++i) {
        out += i == 0 ? "\n    " : ",\n    ";
        out += lines.at(i);
    }
    out += lines.isEmpty() ? "]" : "\n  ]";
    // Only the last section omits the comma, so the enclosing object stays valid JSON.
    out += last ? "\n" : ",\n";
}

// Fills m_board in place. m_nets maps each net's name to its position in board.nets; it is filled
// by the nets section and used by net() for every later item.
class JsonReader
{
public:
    JsonReader(Board &board, QString *error) : m_board(board), m_error(error) {}
    bool read(const QJsonObject &root);

private:
    // Stores the reason and returns false, so a check can end with "return fail(...)". m_error is
    // dereferenced without a null check.
    bool fail(const QString &reason)
    {
        *m_error = reason;
        return false;
    }
    bool point(const QJsonValue &value, QPointF *point, const char *what);
    bool polygon(const QJsonValue &value, QPolygonF *polygon, const char *what);
    bool net(const QJsonObject &object, int *net);
    bool copperLayer(const QString &layer, const char *what);

    Board &m_board;
    QString *m_error;
    QHash<QString, int> m_nets;
};

bool JsonReader::point(const QJsonValue &value, QPointF *p, const char *what)
{
    const QJsonArray array = value.toArray();
    // Both coordinates must be JSON numbers: [1, "2"] or [1, 2, 3] fails. A missing key gives an
    // empty array and also fails, so every point field is required.
    if (array.size() != 2 || !array.at(0).isDouble() || !array.at(1).isDouble())
        return fail(u"%1 is not [x, y]"_s.arg(QLatin1String(what)));
    *p = QPointF(array.at(0).toDouble(), array.at(1).toDouble());
    return true;
}

bool JsonReader::polygon(const QJsonValue &value, QPolygonF *polygon, const char *what)
{
    const QJsonArray array = value.toArray();
    // A missing key fails here, while an empty array reads as an empty polygon.
    if (!value.isArray() || array.size() % 2 != 0)
        return fail(u"%1 is not a list of x, y pairs"_s.arg(QLatin1String(what)));
    polygon->reserve(array.size() / 2);
    for (qsizetype i = 0; i < array.size(); i += 2)
        *polygon << QPointF(array.at(i).toDouble(), array.at(i + 1).toDouble());
    return true;
}

bool JsonReader::net(const QJsonObject &object, int *index)
{
    // A missing or empty "net" means no net (-1). A name that is not in m_nets fails.
    const QString name = object.value("net"_L1).toString();
    *index = -1;
    if (name.isEmpty())
        return true;
    const auto found = m_nets.constFind(name);
    if (found == m_nets.cend())
        return fail(u"net \"%1\" is not one of the board's nets"_s.arg(name));
    *index = found.value();
    return true;
}

bool JsonReader::copperLayer(const QString &layer, const char *what)
{
    // Pad layers, tracks, vias and zones must all name one of the listed copper layers.
    if (!m_board.copperLayers.contains(layer))
        return fail(u"%1 lies on \"%2\", which is not a copper layer"_s.arg(QLatin1String(what), layer));
    return true;
}

bool JsonReader::read(const QJsonObject &root)
{
    if (root.value("format"_L1).toString() != formatName)
        return fail(u"not a tarnhost layout (its \"format\" is not \"%1\")"_s.arg(formatName));
    m_board.sourceFile = root.value("source"_L1).toString();
    // Defaults to 1.6 when absent, the same as Board's default.
    m_board.thickness = root.value("thickness"_L1).toDouble(1.6);
    for (const QJsonValue &layer : root.value("copperLayers"_L1).toArray())
        m_board.copperLayers << layer.toString();
    // copperLayers must be read before any item, because copperLayer() checks against them.
    if (m_board.copperLayers.isEmpty())
        return fail(u"the layout has no copper layers"_s);

    for (const QJsonValue &value : root.value("stackup"_L1).toArray()) {
        const QJsonObject object = value.toObject();
        StackupLayer layer;
        layer.name = object.value("name"_L1).toString();
        const QString kind = object.value("kind"_L1).toString();
        layer.kind = kind == "copper"_L1 ? StackupLayer::Copper
                     : kind == "mask"_L1 ? StackupLayer::SolderMask
                                         : StackupLayer::Dielectric;
        layer.material = object.value("material"_L1).toString();
        layer.thickness = object.value("thickness"_L1).toDouble();
        // Defaults to 1 when absent, as the writer omits epsilonR for copper layers.
        layer.epsilonR = object.value("epsilonR"_L1).toDouble(1);
        layer.lossTangent = object.value("lossTangent"_L1).toDouble();
        m_board.stackup << layer;
    }

    for (const QJsonValue &value : root.value("nets"_L1).toArray()) {
        const QJsonObject object = value.toObject();
        BoardNet net;
        net.name = object.value("name"_L1).toString();
        net.type = netTypeFromText(object.value("type"_L1).toString());
        // importedName and importedType default to the net's current name and type, so {"name":
        // "GND", "type": "Ground"} reads as an unmodified Ground net named GND. An unknown type
        // gives netTypeText(-1), an empty text, so importedType is also -1 and the net is rejected
        // below.
        net.importedName = object.value("importedName"_L1).toString(net.name);
        net.importedType = netTypeFromText(object.value("importedType"_L1).toString(netTypeText(net.type)));
        // Names must be unique, because pads, tracks, vias and zones refer to nets by name.
        if (net.name.isEmpty() || m_nets.contains(net.name))
            return fail(u"a net has no name or one that another net has (\"%1\")"_s.arg(net.name));
        if (net.type < 0 || net.importedType < 0)
            return fail(u"net \"%1\" is not of type Signal, Power or Ground"_s.arg(net.name));
        // The stored index is the net's position in board.nets, which is what the items' net
        // fields hold.
        m_nets.insert(net.name, int(m_board.nets.size()));
        m_board.nets << net;
    }

    // Maps each footprint name to its index, so that pads, which come in a separate list, can be
    // attached to their owner.
    QHash<QString, int> footprints;
    for (const QJsonValue &value : root.value("footprints"_L1).toArray()) {
        const QJsonObject object = value.toObject();
        Footprint footprint;
        footprint.name = object.value("name"_L1).toString();
        footprint.reference = object.value("reference"_L1).toString();
        footprint.value = object.value("value"_L1).toString();
        footprint.cell = object.value("cell"_L1).toString();
        footprint.angle = object.value("angle"_L1).toDouble();
        footprint.layer = object.value("layer"_L1).toString();
        footprint.flattened = object.value("flattened"_L1).toBool();
        if (footprint.name.isEmpty() || footprints.contains(footprint.name))
            return fail(u"a footprint has no name or one that another footprint has (\"%1\")"_s.arg(footprint.name));
        // "at" is required; a footprint without it fails the whole read.
        if (!point(object.value("at"_L1), &footprint.position, "a footprint's position"))
            return false;
        footprints.insert(footprint.name, int(m_board.footprints.size()));
        m_board.footprints << footprint;
    }

    for (const QJsonValue &value : root.value("pads"_L1).toArray()) {
        const QJsonObject object = value.toObject();
        // A pad's footprint must appear in the footprints section. Pads are appended to their
        // owner in file order.
        const int owner = footprints.value(object.value("footprint"_L1).toString(), -1);
        if (owner < 0)
            return fail(u"a pad belongs to no footprint of the layout"_s);
        Pad pad;
        pad.name = object.value("name"_L1).toString();
        // number defaults to the pad's name.
        pad.number = object.value("number"_L1).toString(pad.name);
        pad.type = object.value("type"_L1).toString();
        pad.shape = object.value("shape"_L1).toString();
        pad.angle = object.value("angle"_L1).toDouble();
        for (const QJsonValue &layer : object.value("layers"_L1).toArray()) {
            if (!copperLayer(layer.toString(), "a pad"))
                return false;
            pad.layers << layer.toString();
        }
        // size and drill are read as [width, height] points. drill stays (0, 0) when absent, an
        // empty size, which matches the writer omitting empty drills.
        QPointF size, drill;
        if (!point(object.value("at"_L1), &pad.position, "a pad's position")
            || !point(object.value("size"_L1), &size, "a pad's size") || !net(object, &pad.net)
            || !polygon(object.value("polygon"_L1), &pad.polygon, "a pad's polygon"))
            return false;
        if (object.contains("drill"_L1) && !point(object.value("drill"_L1), &drill, "a pad's drill"))
            return false;
        pad.size = QSizeF(size.x(), size.y());
        pad.drill = QSizeF(drill.x(), drill.y());
        m_board.footprints[owner].pads << pad;
    }

    for (const QJsonValue &value : root.value("tracks"_L1).toArray()) {
        const QJsonObject object = value.toObject();
        Track track;
        track.layer = object.value("layer"_L1).toString();
        track.width = object.value("width"_L1).toDouble();
        // The presence of "mid" alone makes the track an arc.
        track.isArc = object.contains("mid"_L1);
        if (!copperLayer(track.layer, "a track") || !net(object, &track.net)
            || !point(object.value("start"_L1), &track.start, "a track's start")
            || !point(object.value("end"_L1), &track.end, "a track's end")
            || (track.isArc && !point(object.value("mid"_L1), &track.mid, "an arc's middle")))
            return false;
        m_board.tracks << track;
    }

    for (const QJsonValue &value : root.value("vias"_L1).toArray()) {
        const QJsonObject object = value.toObject();
        Via via;
        via.diameter = object.value("diameter"_L1).toDouble();
        via.drill = object.value("drill"_L1).toDouble();
        via.fromLayer = object.value("from"_L1).toString();
        via.toLayer = object.value("to"_L1).toString();
        // Both ends of a via must be copper layers.
        if (!copperLayer(via.fromLayer, "a via") || !copperLayer(via.toLayer, "a via") || !net(object, &via.net)
            || !point(object.value("at"_L1), &via.position, "a via's position"))
            return false;
        m_board.vias << via;
    }

    for (const QJsonValue &value : root.value("zones"_L1).toArray()) {
        const QJsonObject object = value.toObject();
        Zone zone;
        zone.layer = object.value("layer"_L1).toString();
        if (!copperLayer(zone.layer, "a zone") || !net(object, &zone.net)
            || !polygon(object.value("outline"_L1), &zone.outline, "a zone's outline"))
            return false;
        for (const QJsonValue &fill : object.value("fills"_L1).toArray()) {
            QPolygonF polygon;
            // "this->" is needed because the local variable polygon hides the member function.
            if (!this->polygon(fill, &polygon, "a zone's fill"))
                return false;
            zone.fills << polygon;
        }
        m_board.zones << zone;
    }

    for (const QJsonValue &value : root.value("graphics"_L1).toArray()) {
        const QJsonObject object = value.toObject();
        Graphic graphic;
        graphic.layer = object.value("layer"_L1).toString();
        graphic.width = object.value("width"_L1).toDouble();
        graphic.filled = object.value("filled"_L1).toBool();
        if (!polygon(object.value("points"_L1), &graphic.points, "a drawing"))
            return false;
        m_board.graphics << graphic;
    }
    return true;
}

} // namespace

QByteArray boardToJson(const Board &board)
{
    // Items with no net (-1) get no "net" key, which the reader turns back into -1.
    const auto netOf = [&board](QJsonObject &object, int net) {
        if (net >= 0)
            object.insert("net"_L1, board.netName(net));
    };

    QByteArray out = "{\n";
    out += "  \"format\": " + scalar(formatName) + ",\n";
    // "units" is written for readers of the file; boardFromJson does not read it.
    out += "  \"units\": \"millimetres; y grows downwards; angles in degrees counter-clockwise\",\n";
    out += "  \"source\": " + scalar(board.sourceFile) + ",\n";
    out += "  \"thickness\": " + scalar(board.thickness) + ",\n";
    out += "  \"copperLayers\": " + scalar(QJsonArray::fromStringList(board.copperLayers)) + ",\n";

    QList<QByteArray> lines;
    for (const StackupLayer &layer : board.stackup) {
        QJsonObject object{{"name"_L1, layer.name},
                           {"kind"_L1, QLatin1String(stackupKindName(layer.kind))},
                           {"thickness"_L1, layer.thickness}};
        // Copper layers are written without material, epsilonR and lossTangent; reading gives them
        // empty, 1 and 0.
        if (layer.kind != StackupLayer::Copper) {
            if (!layer.material.isEmpty())
                object.insert("material"_L1, layer.material);
            object.insert("epsilonR"_L1, layer.epsilonR);
            object.insert("lossTangent"_L1, layer.lossTangent);
        }
        lines << line(object);
    }
    appendArray(out, "stackup", lines);

    lines.clear();
    for (const BoardNet &net : board.nets) {
        lines << line({{"name"_L1, net.name},
                       {"type"_L1, netTypeText(net.type)},
                       {"importedName"_L1, net.importedName},
                       {"importedType"_L1, netTypeText(net.importedType)}});
    }
    appendArray(out, "nets", lines);

    lines.clear();
    // Pad lines are collected while footprints are written and go out as their own section
    // afterwards, so every pad's footprint is already known when it is read.
    QList<QByteArray> padLines;
    for (const Footprint &footprint : board.footprints) {
        lines << line({{"name"_L1, footprint.name},
                       {"reference"_L1, footprint.reference},
                       {"value"_L1, footprint.value},
                       {"cell"_L1, footprint.cell},
                       {"at"_L1, pointJson(footprint.position)},
                       {"angle"_L1, footprint.angle},
                       {"layer"_L1, footprint.layer},
                       {"flattened"_L1, footprint.flattened}});
        for (const Pad &pad : footprint.pads) {
            QJsonObject object{{"footprint"_L1, footprint.name},
                               {"name"_L1, pad.name},
                               {"number"_L1, pad.number},
                               {"type"_L1, pad.type},
                               {"shape"_L1, pad.shape},
                               {"at"_L1, pointJson(pad.position)},
                               {"size"_L1, QJsonArray{pad.size.width(), pad.size.height()}},
                               {"angle"_L1, pad.angle},
                               {"layers"_L1, QJsonArray::fromStringList(pad.layers)}};
            // QSizeF::isEmpty is true when either side is 0 or less, so pads without a hole carry
            // no "drill" key.
            if (!pad.drill.isEmpty())
                object.insert("drill"_L1, QJsonArray{pad.drill.width(), pad.drill.height()});
            netOf(object, pad.net);
            object.insert("polygon"_L1, polygonJson(pad.polygon));
            padLines << line(object);
        }
    }
    appendArray(out, "footprints", lines);
    appendArray(out, "pads", padLines);

    lines.clear();
    for (const Track &track : board.tracks) {
        QJsonObject object{{"layer"_L1, track.layer}, {"width"_L1, track.width}};
        netOf(object, track.net);
        object.insert("start"_L1, pointJson(track.start));
        // Only arcs carry "mid"; its presence is what marks an arc when reading.
        if (track.isArc)
            object.insert("mid"_L1, pointJson(track.mid));
        object.insert("end"_L1, pointJson(track.end));
        lines << line(object);
    }
    appendArray(out, "tracks", lines);

    lines.clear();
    for (const Via &via : board.vias) {
        QJsonObject object{{"at"_L1, pointJson(via.position)},
                           {"diameter"_L1, via.diameter},
                           {"drill"_L1, via.drill},
                           {"from"_L1, via.fromLayer},
                           {"to"_L1, via.toLayer}};
        netOf(object, via.net);
        lines << line(object);
    }
    appendArray(out, "vias", lines);

    lines.clear();
    for (const Zone &zone : board.zones) {
        QJsonObject object{{"layer"_L1, zone.layer}};
        netOf(object, zone.net);
        object.insert("outline"_L1, polygonJson(zone.outline));
        QJsonArray fills;
        for (const QPolygonF &fill : zone.fills)
            fills.append(polygonJson(fill));
        object.insert("fills"_L1, fills);
        lines << line(object);
    }
    appendArray(out, "zones", lines);

    lines.clear();
    for (const Graphic &graphic : board.graphics) {
        lines << line({{"layer"_L1, graphic.layer},
                       {"width"_L1, graphic.width},
                       {"filled"_L1, graphic.filled},
                       {"points"_L1, polygonJson(graphic.points)}});
    }
    // The last section, written without a trailing comma.
    appendArray(out, "graphics", lines, true);
    out += "}\n";
    return out;
}

bool boardFromJson(const QByteArray &json, Board *board, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    // A null document means the text did not parse; the error names the byte offset and Qt's
    // reason.
    if (document.isNull()) {
        *error = u"not JSON at offset %1: %2"_s.arg(parseError.offset).arg(parseError.errorString());
        return false;
    }
    // Reads into a local Board and moves it into *board only on success, so a failed read leaves
    // the caller's board unchanged. error must not be null.
    Board result;
    JsonReader reader(result, error);
    // A top-level array gives an empty object here, which then fails the format check.
    if (!reader.read(document.object()))
        return false;
    *board = std::move(result);
    return true;
}

} // namespace tarnhost

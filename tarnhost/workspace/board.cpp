/*
 * Implements the board model's look-ups, bounding box, copper layer span, net removal and
 * field-by-field equality. Names are found by linear search, so when two entries share a name the
 * first one wins. The net fields of tracks, vias, zones and pads hold positions in nets, and
 * removeNet keeps them pointing at the same nets after an entry is removed. Equality compares
 * every member, down to each pad's polygon and each zone's fills.
 */
#include "board.h"

namespace tarnhost {

// The single table between net types and their setup-file words; netTypeFromText inverts it, so a
// new type must be added here and within the loop range there.
QString netTypeText(int type)
{
    switch (type) {
    case SignalNet:
        return QStringLiteral("Signal");
    case PowerNet:
        return QStringLiteral("Power");
    case GroundNet:
        return QStringLiteral("Ground");
    default:
        return QString();
    }
}

int netTypeFromText(const QString &text)
{
    // Tries each type from SignalNet to GroundNet. The comparison is case-sensitive, so "signal"
    // gives -1.
    for (int type = SignalNet; type <= GroundNet; ++type) {
        if (netTypeText(type) == text)
            return type;
    }
    return -1;
}

int Board::netIndex(const QString &name) const
{
    // A linear search: with duplicate names the lowest index is returned.
    for (int i = 0; i < nets.size(); ++i) {
        if (nets.at(i).name == name)
            return i;
    }
    return -1;
}

QString Board::netName(int index) const
{
    // Any index out of range, including -1 for "no net", gives an empty name.
    return index >= 0 && index < nets.size() ? nets.at(index).name : QString();
}

int Board::footprintIndex(const QString &name) const
{
    for (int i = 0; i < footprints.size(); ++i) {
        if (footprints.at(i).name == name)
            return i;
    }
    return -1;
}

int Board::padCount() const
{
    // Counts the pads of all footprints; vias are not counted.
    int count = 0;
    for (const Footprint &footprint : footprints)
        count += footprint.pads.size();
    return count;
}

QRectF Board::bounds() const
{
    // The Edge.Cuts graphics form the outline. The default QRectF is null, so uniting with it
    // contributes nothing.
    QRectF outline;
    for (const Graphic &graphic : graphics) {
        if (graphic.layer == QLatin1String("Edge.Cuts"))
            outline = outline.united(graphic.points.boundingRect());
    }
    // isValid needs a positive width and height. Edge.Cuts lines that all lie at y = 0 give a zero
    // height, and the fallback box over everything is used.
    if (outline.isValid())
        return outline;
    QRectF all;
    for (const Footprint &footprint : footprints) {
        for (const Pad &pad : footprint.pads)
            all = all.united(pad.polygon.boundingRect());
    }
    for (const Track &track : tracks)
        all = all.united(QRectF(track.start, track.end).normalized());
    for (const Zone &zone : zones) {
        for (const QPolygonF &fill : zone.fills)
            all = all.united(fill.boundingRect());
    }
    for (const Graphic &graphic : graphics)
        all = all.united(graphic.points.boundingRect());
    return all;
}

QStringList Board::copperSpan(const QString &a, const QString &b) const
{
    // With copperLayers F.Cu, In1.Cu, B.Cu, copperSpan("B.Cu", "F.Cu") swaps to 0..2 and gives all
    // three. A name that is not listed gives an empty list.
    qsizetype from = copperLayers.indexOf(a);
    qsizetype to = copperLayers.indexOf(b);
    if (from < 0 || to < 0)
        return {};
    if (from > to)
        std::swap(from, to);
    return copperLayers.mid(from, to - from + 1);
}

void Board::removeNet(int index)
{
    // An index out of range leaves the board unchanged.
    if (index < 0 || index >= nets.size())
        return;
    // Positions above the removed one shift down by one, and the removed one becomes -1. Removing
    // net 2 from nets 0..4 turns 3 into 2, 4 into 3, and 2 into -1.
    const auto renumber = [index](int &net) {
        if (net == index)
            net = -1;
        else if (net > index)
            --net;
    };
    // Items on the net are dropped before renumbering, so only pads can be left pointing at -1.
    tracks.removeIf([index](const Track &track) { return track.net == index; });
    vias.removeIf([index](const Via &via) { return via.net == index; });
    zones.removeIf([index](const Zone &zone) { return zone.net == index; });
    for (Track &track : tracks)
        renumber(track.net);
    for (Via &via : vias)
        renumber(via.net);
    for (Zone &zone : zones)
        renumber(zone.net);
    for (Footprint &footprint : footprints) {
        for (Pad &pad : footprint.pads)
            renumber(pad.net);
    }
    nets.removeAt(index);
}

bool operator==(const BoardNet &a, const BoardNet &b)
{
    return a.name == b.name && a.type == b.type && a.importedName == b.importedName
        && a.importedType == b.importedType;
}

bool operator==(const StackupLayer &a, const StackupLayer &b)
{
    return a.name == b.name && a.kind == b.kind && a.material == b.material && a.thickness == b.thickness
        && a.epsilonR == b.epsilonR && a.lossTangent == b.lossTangent;
}

bool operator==(const Pad &a, const Pad &b)
{
    return a.name == b.name && a.number == b.number && a.type == b.type && a.shape == b.shape
        && a.position == b.position && a.size == b.size && a.angle == b.angle && a.layers == b.layers
        && a.drill == b.drill && a.net == b.net && a.polygon == b.polygon;
}

bool operator==(const Footprint &a, const Footprint &b)
{
    return a.name == b.name && a.reference == b.reference && a.value == b.value && a.cell == b.cell
        && a.position == b.position && a.angle == b.angle && a.layer == b.layer && a.flattened == b.flattened
        && a.pads == b.pads;
}

bool operator==(const Track &a, const Track &b)
{
    // mid is compared only for arcs, so straight tracks that differ only in an unused mid are
    // equal.
    return a.layer == b.layer && a.net == b.net && a.width == b.width && a.start == b.start && a.end == b.end
        && a.isArc == b.isArc && (!a.isArc || a.mid == b.mid);
}

bool operator==(const Via &a, const Via &b)
{
    return a.position == b.position && a.diameter == b.diameter && a.drill == b.drill
        && a.fromLayer == b.fromLayer && a.toLayer == b.toLayer && a.net == b.net;
}

bool operator==(const Zone &a, const Zone &b)
{
    return a.layer == b.layer && a.net == b.net && a.outline == b.outline && a.fills == b.fills;
}

bool operator==(const Graphic &a, const Graphic &b)
{
    return a.layer == b.layer && a.width == b.width && a.filled == b.filled && a.points == b.points;
}

bool Board::operator==(const Board &other) const
{
    // sourceFile is part of equality: the same layout read from two different files compares
    // unequal.
    return sourceFile == other.sourceFile && thickness == other.thickness && copperLayers == other.copperLayers
        && stackup == other.stackup && nets == other.nets && footprints == other.footprints
        && tracks == other.tracks && vias == other.vias && zones == other.zones && graphics == other.graphics;
}

} // namespace tarnhost

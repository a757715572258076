/*
 * Implements the board edits and the pin names the design commands use. layoutPins and
 * findLayoutPin name each pad on a net of a flattened footprint as a pin, giving positions in
 * board.footprints and in their pads, which the writers and deleteObjects build on.
 * itemDefinitions and worthFlattening list the cells still unflattened and mark the likely ones.
 * flattenCells, renameNet, setNetType, resetNets and deleteObjects change the board in place.
 * Those that can fail resolve every name before the first change and report through error.
 */
#include "designedits.h"

#include "tarnhost/workspace/board.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace tarnhost {

namespace {

using namespace Qt::StringLiterals;

// A name a person may give a net: not blank, no control characters (files and command texts hold it).
bool isNetName(const QString &name)
{
    // trimmed() rejects whitespace-only names such as "  ", while " a " still passes.
    if (name.trimmed().isEmpty())
        return false;
    // Tab and newline are Other_Control, so a name like "a\tb" is refused.
    return std::none_of(name.cbegin(), name.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

// {"GND", "VCC"} becomes "GND", "VCC", with each name in its own quotes.
QString quotedList(const QStringList &names)
{
    return u"\"%1\""_s.arg(names.join("\", \""_L1));
}

} // namespace

// The indexes are positions in board.footprints and their pads, so they hold only until pads or
// footprints are removed. Footprints that are not flattened, and pads with net < 0, give no pin.
QList<LayoutPin> layoutPins(const Board &board)
{
    QList<LayoutPin> pins;
    for (int f = 0; f < board.footprints.size(); ++f) {
        const Footprint &footprint = board.footprints.at(f);
        if (!footprint.flattened)
            continue;
        for (int p = 0; p < footprint.pads.size(); ++p) {
            if (footprint.pads.at(p).net >= 0)
                pins << LayoutPin{f, p, footprint.pinName(footprint.pads.at(p))};
        }
    }
    return pins;
}

// The instance part ends at the first dot: "U1.3" looks up footprint "U1" and pad "3". A name with
// no dot, or one starting with a dot, gives the default pin with footprint -1. The returned pin
// carries the name as given.
LayoutPin findLayoutPin(const Board &board, const QString &name)
{
    const qsizetype dot = name.indexOf(u'.');
    if (dot > 0) {
        const int f = board.footprintIndex(name.left(dot));
        if (f >= 0 && board.footprints.at(f).flattened) {
            const Footprint &footprint = board.footprints.at(f);
            const QString padName = name.mid(dot + 1);
            for (int p = 0; p < footprint.pads.size(); ++p) {
                // The first pad with that name that is on a net wins. A pad off every net is not a
                // pin, even when its name matches.
                if (footprint.pads.at(p).name == padName && footprint.pads.at(p).net >= 0)
                    return {f, p, name};
            }
        }
    }
    return {};
}

bool worthFlattening(const Footprint &footprint)
{
    // Anchored prefix followed by a digit: "U12" and "CN3" match, but "USB1" does not, because 'S'
    // is not a digit.
    static const QRegularExpression chipOrConnector(u"^(?:U|IC|J|P|CN|CON)\\d"_s);
    // "Package_SO:SOIC-8" yields the library "Package_SO".
    const QString library = footprint.cell.section(u':', 0, 0);
    return chipOrConnector.match(footprint.reference).hasMatch() || library.startsWith("Package_"_L1)
        || library.startsWith("Connector"_L1) || footprint.pads.size() >= 8;
}

// Only unflattened footprints count. A cell that also has flattened instances is still listed
// through its unflattened ones. It is marked when any of its unflattened footprints is worth
// flattening.
QStringList itemDefinitions(const Board &board)
{
    QStringList cells;
    QSet<QString> suggested;
    for (const Footprint &footprint : board.footprints) {
        if (footprint.flattened)
            continue;
        if (!cells.contains(footprint.cell))
            cells << footprint.cell;
        if (worthFlattening(footprint))
            suggested.insert(footprint.cell);
    }
    // Sorting comes before the "*" is appended, so marks do not change the order.
    std::sort(cells.begin(), cells.end());
    for (QString &cell : cells) {
        if (suggested.contains(cell))
            cell += u'*';
    }
    return cells;
}

// Two passes: every name is resolved to exactly one cell first, so a bad last name leaves the
// board unchanged.
bool flattenCells(Board &board, const QStringList &cells, QString *error)
{
    QSet<QString> wanted;
    for (const QString &name : cells) {
        QStringList matches;
        for (const Footprint &footprint : std::as_const(board.footprints)) {
            // A name with a colon must match the whole cell. Without one, it is compared with
            // everything after the first colon, so "R_0603" matches both "Resistor_SMD:R_0603" and
            // "Other:R_0603".
            const bool match = name.contains(u':') ? footprint.cell == name : footprint.cell.section(u':', 1) == name;
            if (match && !matches.contains(footprint.cell))
                matches << footprint.cell;
        }
        // Distinct cells are counted, so many footprints of one cell are still one match. Zero
        // matches or two or more give the error.
        if (matches.size() != 1) {
            *error = matches.isEmpty() ? u"no footprint of the design is of cell \"%1\""_s.arg(name)
                                       : u"\"%1\" names several cells (%2)"_s.arg(name, matches.join(", "_L1));
            return false;
        }
        wanted.insert(matches.first());
    }
    for (Footprint &footprint : board.footprints) {
        if (wanted.contains(footprint.cell))
            footprint.flattened = true;
    }
    return true;
}

// The source net is looked up before the same-name shortcut, so renaming a missing net to itself
// still fails.
bool renameNet(Board &board, const QString &from, const QString &to, QString *error)
{
    const int index = board.netIndex(from);
    if (index < 0) {
        *error = u"there is no net \"%1\""_s.arg(from);
        return false;
    }
    // An unchanged name succeeds without checking isNetName.
    if (from == to)
        return true;
    if (!isNetName(to)) {
        *error = u"\"%1\" is not a name for a net"_s.arg(to);
        return false;
    }
    if (board.netIndex(to) >= 0) {
        *error = u"there is a net \"%1\" already"_s.arg(to);
        return false;
    }
    board.nets[index].name = to;
    return true;
}

bool setNetType(Board &board, const QString &net, const QString &type, QString *error)
{
    // Both lookups run first. When both fail, the missing net is the one reported.
    const int index = board.netIndex(net);
    const int value = netTypeFromText(type);
    if (index < 0 || value < 0) {
        *error = index < 0 ? u"there is no net \"%1\""_s.arg(net)
                           : u"\"%1\" is not a net type (Signal, Power or Ground)"_s.arg(type);
        return false;
    }
    board.nets[index].type = value;
    return true;
}

// Restores importedName and importedType, so every rename and type change is undone, not only the
// last one.
void resetNets(Board &board)
{
    for (BoardNet &net : board.nets) {
        net.name = net.importedName;
        net.type = net.importedType;
    }
}

// Nets, then pins, then footprints are checked, each pass returning on its own unknown names.
// Nothing is removed until all three pass.
bool deleteObjects(Board &board, const QStringList &nets, const QStringList &pins, const QStringList &footprints,
                   QString *error)
{
    QStringList unknown;
    for (const QString &net : nets) {
        if (board.netIndex(net) < 0)
            unknown << net;
    }
    if (!unknown.isEmpty()) {
        *error = u"there are no nets %1"_s.arg(quotedList(unknown));
        return false;
    }
    QList<LayoutPin> pinsToGo;
    for (const QString &pin : pins) {
        const LayoutPin found = findLayoutPin(board, pin);
        if (found.footprint < 0)
            unknown << pin;
        pinsToGo << found;
    }
    if (!unknown.isEmpty()) {
        *error = u"there are no pins %1"_s.arg(quotedList(unknown));
        return false;
    }
    for (const QString &footprint : footprints) {
        if (board.footprintIndex(footprint) < 0)
            unknown << footprint;
    }
    if (!unknown.isEmpty()) {
        *error = u"there are no components %1"_s.arg(quotedList(unknown));
        return false;
    }

    // Pads from the back, so that the indexes of those still to go hold.
    std::sort(pinsToGo.begin(), pinsToGo.end(), [](const LayoutPin &a, const LayoutPin &b) {
        // Pads are removed in descending order of footprint, then pad. For pads 2 and 5 of one
        // footprint, 5 goes first, so pad 2 is still at index 2.
        return a.footprint != b.footprint ? a.footprint > b.footprint : a.pad > b.pad;
    });
    const auto samePad = [](const LayoutPin &a, const LayoutPin &b) { return a.footprint == b.footprint && a.pad == b.pad; };
    // Duplicates are adjacent after the sort. Without unique, a pin named twice would remove a
    // second pad at the same index, which by then is a different pad.
    pinsToGo.erase(std::unique(pinsToGo.begin(), pinsToGo.end(), samePad), pinsToGo.end());
    // Pads go before footprints, because removing footprints shifts the footprint indexes the pins
    // hold.
    for (const LayoutPin &pin : std::as_const(pinsToGo))
        board.footprints[pin.footprint].pads.removeAt(pin.pad);
    // A name given twice is gone after its first removal.
    for (const QString &footprint : footprints) {
        if (const int index = board.footprintIndex(footprint); index >= 0)
            board.footprints.removeAt(index);
    }
    // Each net is looked up again, because removing one net may shift the indexes of the others.
    for (const QString &net : nets)
        board.removeNet(board.netIndex(net));
    return true;
}

} // namespace tarnhost

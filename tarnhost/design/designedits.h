#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tarnhost {

class Board;
struct Footprint;

// The edits the design commands make to a board, and the names they use. Every edit checks all its
// names first and changes nothing when one is wrong.

// A pin of the layout: a pad of a flattened footprint that lies on a net, named "<instance>.<pad>".
struct LayoutPin
{
    int footprint = -1;
    int pad = -1;
    QString name;
};
QList<LayoutPin> layoutPins(const Board &board);
LayoutPin findLayoutPin(const Board &board, const QString &name); // footprint -1 when there is none

// "library:footprint" of the footprint cells with instances not yet flattened, sorted; those of
// integrated circuits and connectors (references U, IC, J, P, CN; package and connector libraries;
// eight pads or more) end in "*", as the ones worth flattening.
QStringList itemDefinitions(const Board &board);
bool worthFlattening(const Footprint &footprint);

// Flattens every footprint of the named cells ("library:footprint", or the footprint alone when that
// is unambiguous): their pads become pins of the layout.
bool flattenCells(Board &board, const QStringList &cells, QString *error);
bool renameNet(Board &board, const QString &from, const QString &to, QString *error);
bool setNetType(Board &board, const QString &net, const QString &type, QString *error);
// Every net back to the name and type the import gave it.
void resetNets(Board &board);
// Removes nets (with their copper), layout pins (their pads) and footprints by instance name.
bool deleteObjects(Board &board, const QStringList &nets, const QStringList &pins, const QStringList &footprints,
                   QString *error);

} // namespace tarnhost

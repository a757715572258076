#pragma once

#include <QByteArray>
#include <QString>

namespace tarnhost {

class Board;

// A board as the workspace stores it: JSON that a person can read, one footprint, pad, track, via, zone
// or drawing per line, nets named by their names, numbers written so that they read back exactly.
QByteArray boardToJson(const Board &board);
// False with a reason when the text is not such a board.
bool boardFromJson(const QByteArray &json, Board *board, QString *error);

} // namespace tarnhost

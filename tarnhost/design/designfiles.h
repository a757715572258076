#pragma once

#include "tarnhost/workspace/cellview.h"

#include <QString>

namespace tarnhost {

class Board;
struct DesignName;

// The files the host writes for the plug-in, by the host's own code: the design setup file (a layout
// view as the plug-in reads it) and the analyzer state file of an EM model's output cells.
//
// In both, a layout view holds every net, the pins of flattened footprints (one term each, built by
// the reader from the view's pins list), and the other footprints as components with one pin per pad
// on a net; pins carry their pad's copper outline (geometry type 2) in board millimetres.
namespace designfiles {

bool writeSetupFile(const QString &path, const DesignName &design, const Board &board,
                    const QList<FrequencyRow> &plan, bool extendPlan, QString *error);

// The state file of design's output cells: its design holds the layout view as "layout" and a
// "schematic" view whose ports are model's ports and whose one component is the EM model instance
// "<emCell>1" of cell emCell; no analyses yet.
bool writeStateFile(const QString &path, const DesignName &design, const Board &board, const QString &emCell,
                    const EmModelView &model, QString *error);

QString emInstanceName(const QString &emCell);

} // namespace designfiles

} // namespace tarnhost

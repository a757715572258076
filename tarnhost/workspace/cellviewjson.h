#pragma once

#include "tarnhost/workspace/cellview.h"

#include <QByteArray>

namespace tarnhost {

// A view as its file in the workspace holds it: JSON that a person can read, of a format named in it.
QByteArray cellViewToJson(const CellView &view);
// False with a reason when the text is not a view of that type.
bool cellViewFromJson(const QByteArray &json, ViewType type, CellView *view, QString *error);

} // namespace tarnhost

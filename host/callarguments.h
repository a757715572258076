#pragma once

#include <QString>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace brisel {

// Readers of the arguments of the current vocabulary call, shared by every handler.

// The host widget of window argument 0, or null when the argument is not a window instance or its
// record or widget is missing.
QWidget *windowArgument();

// Argument n as a string. When *ok is already false nothing is read and the result is empty; a missing
// or non-string argument clears *ok.
QString stringArgument(int n, bool *ok);

// Argument n as a boolean (TRUE/FALSE or an integer); defaultValue when it is missing or of another type.
bool booleanArgument(int n, bool defaultValue);

} // namespace brisel

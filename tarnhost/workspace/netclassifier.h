#pragma once

#include <QString>

namespace tarnhost {

// The type a net starts with, from its name alone: ground-like names (GND, AGND, GNDA, VSS, 0V) are
// Ground, supply-like names (VCC, VDD, VIN, +3V3, +5V, -12V, 3V3) are Power, the rest Signal. A
// hierarchical prefix ("/power/GND") is ignored.
int netTypeForName(const QString &name);

} // namespace tarnhost

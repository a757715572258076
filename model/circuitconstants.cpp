/*
 * Defines the shared names: library-qualified cells for the sources, port termination, ground and
 * passive parts, the ground component's name, the default term name, and the bases for vrm, load
 * and net names.
 */
#include "circuitconstants.h"

namespace brisel {

const QString VoltageSourceCellName = QStringLiteral("tora_sources:V_DC");
const QString CurrentSourceCellName = QStringLiteral("tora_sources:I_AC");
const QString PortTerminationCellName = QStringLiteral("tora_simulation:Term");
const QString GroundCellName = QStringLiteral("tora_rflib:GROUND");
// removeComponent never removes the component of this name.
const QString GroundComponentName = QStringLiteral("Gnd");
const QString ResistorCellName = QStringLiteral("tora_rflib:R");
const QString InductorCellName = QStringLiteral("tora_rflib:L");
const QString CapacitorCellName = QStringLiteral("tora_rflib:C");
const QString ImpedanceCellName = QStringLiteral("tora_datacmps:Z1P_Eqn");
const QString DefaultTermName = QStringLiteral("P1");
const QString VrmBaseName = QStringLiteral("vrm");
const QString LoadBaseName = QStringLiteral("load");
const QString NetBaseName = QStringLiteral("net");

} // namespace brisel

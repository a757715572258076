#pragma once

#include <QString>

// Cell and base names of the circuits built around extractions, shared with the pin connection editor.
namespace brisel {

extern const QString VoltageSourceCellName;   // "tora_sources:V_DC"
extern const QString CurrentSourceCellName;   // "tora_sources:I_AC"
extern const QString PortTerminationCellName; // "tora_simulation:Term"
extern const QString GroundCellName;          // "tora_rflib:GROUND"
extern const QString GroundComponentName;     // "Gnd"
extern const QString ResistorCellName;        // "tora_rflib:R"
extern const QString InductorCellName;        // "tora_rflib:L"
extern const QString CapacitorCellName;       // "tora_rflib:C"
extern const QString ImpedanceCellName;       // "tora_datacmps:Z1P_Eqn"
extern const QString DefaultTermName;         // "P1"
extern const QString VrmBaseName;             // "vrm"
extern const QString LoadBaseName;            // "load"
extern const QString NetBaseName;             // "net"

} // namespace brisel

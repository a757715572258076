#pragma once

#include "model/designtypes.h"

#include <QList>
#include <QStringList>

namespace brisel {
class AnalyzerData;
}

namespace fixture {

// A board as the host would describe it: a layout and a schematic view and a third one, power, ground
// and signal nets (one disabled), view ports of one and of several pins, InstTerm ports, components
// whose terms sit on the view's nets and which carry parameters, coordinates with eight significant
// digits, and an empty, non-adaptive frequency plan with mode 2.
brisel::SharedDesignP realisticDesign();

// The host's grouped pin information for realisticDesign(): the two VDD ports together, the rest alone.
QList<QStringList> groupedPinInfo();

// A small setup file as the host writes it, with one of every element.
QString setupFileText();

// A state with realisticDesign(), two signal path and one PDN extraction; valid.
brisel::AnalyzerData *realisticState();

} // namespace fixture

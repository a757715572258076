#pragma once

#include <QString>

namespace brisel {

// The kinds of termination the pin connection editor offers, in the order of its dialog.
enum TerminationType {
    TerminationLumpedR = 0,
    TerminationLumpedL = 1,
    TerminationLumpedC = 2,
    TerminationRealImag = 3,
    TerminationShort = 4
};

// What one termination choice adds to a circuit: a two-terminal instance of cellName carrying one
// parameter, or, for a short, nothing but a direct connection to ground.
struct Termination
{
    int type = TerminationShort;
    QString parameterName; // "R", "L", "C", "Z[1,1]"
    QString value;         // "50 Ohm", "1e-09 H", "1e-12 F", "50-5*j"
    QString cellName;      // "tora_rflib:R", ..., "tora_datacmps:Z1P_Eqn"
    QString baseName;      // names of instances made by dropping pins: R, L, C, Z1P

    bool isShort() const { return type == TerminationShort; }
    // The name of an instance added from the tool bar: the cell name after its library (R, L, C, Z1P_Eqn).
    QString instanceName() const;
};

// The termination of a type for the number typed in its dialog (ohms, nanohenries, picofarads, or the
// real part of an impedance, with imaginary its imaginary part). Types out of range give a short.
Termination makeTermination(int type, double number, double imaginary = 0.0);

// The termination type whose instances have this cell, or -1.
int terminationTypeOfCell(const QString &cellName);

// The numbers a dialog shows for a stored parameter value of a termination type: ohms, nanohenries,
// picofarads, or the real and imaginary parts of an impedance. False when the value does not read.
bool terminationFieldValues(int type, const QString &value, double *number, double *imaginary);

} // namespace brisel

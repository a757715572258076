#pragma once

#include <QStringList>

namespace brisel {

// Each enumeration is an index into one of these fixed lists; the texts are what files and views show.
extern const QStringList ViewTypes;
extern const QStringList NetTypes;
extern const QStringList TermTypes;
extern const QStringList PinTypes;
extern const QStringList ComponentTypes;
extern const QStringList FrequencyUnits;

enum ComponentType {
    ComponentEM = 0,
    ComponentVRM = 1,
    ComponentDevice = 2,
    ComponentSTerm = 3,
    ComponentSMD = 4,
    ComponentEMTop = 5,
    ComponentGnd = 6
};

// Position of text in list (exact, case-sensitive), -1 when absent.
int enumValue(const QStringList &list, const QString &text);
// Text of value, empty when out of range.
QString enumText(const QStringList &list, int value);

} // namespace brisel

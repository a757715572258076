/*
 * Defines the text lists behind each model enumeration and the lookups between index and text, and
 * registers the model's meta-types when the program loads. In memory a value is a position in one
 * of these lists, while files store its text, so the place of an entry decides what each index
 * means.
 */
#include "enumerations.h"

#include "model/designtypes.h"
#include "model/layerid.h"

namespace brisel {

const QStringList ViewTypes = {QStringLiteral("Schematic"), QStringLiteral("Layout")};
const QStringList NetTypes = {QStringLiteral("Signal"), QStringLiteral("Power"), QStringLiteral("Ground")};
const QStringList TermTypes = {QStringLiteral("Term"), QStringLiteral("InstTerm")};
const QStringList PinTypes = {QStringLiteral("Pin"), QStringLiteral("InstPin")};
// The order must follow the ComponentType enum, from EM at 0 to Gnd at 6, since the enum values
// are used as indexes here.
const QStringList ComponentTypes = {QStringLiteral("EM"),  QStringLiteral("VRM"),   QStringLiteral("Device"),
                                    QStringLiteral("STerm"), QStringLiteral("SMD"), QStringLiteral("EMTop"),
                                    QStringLiteral("Gnd")};
const QStringList FrequencyUnits = {QStringLiteral("Hz"), QStringLiteral("kHz"), QStringLiteral("MHz"),
                                    QStringLiteral("GHz"), QStringLiteral("THz")};

int enumValue(const QStringList &list, const QString &text)
{
    // Example: enumValue(NetTypes, "Power") gives 1, while "power" gives -1.
    return int(list.indexOf(text));
}

QString enumText(const QStringList &list, int value)
{
    return value >= 0 && value < list.size() ? list.at(value) : QString();
}

void registerModelMetaTypes()
{
    qRegisterMetaType<SharedNetP>("brisel::SharedNetP");
    qRegisterMetaType<SharedTermP>("brisel::SharedTermP");
    qRegisterMetaType<SharedPinP>("brisel::SharedPinP");
    qRegisterMetaType<SharedComponentP>("brisel::SharedComponentP");
    qRegisterMetaType<NetC>("brisel::NetC");
    qRegisterMetaType<TermC>("brisel::TermC");
    qRegisterMetaType<ComponentC>("brisel::ComponentC");
    qRegisterMetaType<LayerId>("brisel::LayerId");
}

namespace {
// Signals carrying model objects are connected by name, so the names must exist from load on. This file
// is always linked in: every reader uses the lists above.
[[maybe_unused]] const int metaTypesRegistered = (registerModelMetaTypes(), 0);
} // namespace

} // namespace brisel

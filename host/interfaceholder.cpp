#include "interfaceholder.h"

namespace brisel {

namespace {
TarnInterface **holder = nullptr;
}

TarnInterface **interfaceHolder()
{
    return holder;
}

TarnInterface **createInterfaceHolder()
{
    if (!holder)
        holder = new TarnInterface *(nullptr); // lives as long as the process
    return holder;
}

TarnInterface *tarnInterface()
{
    return holder ? *holder : nullptr;
}

} // namespace brisel

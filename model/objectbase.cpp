#include "objectbase.h"

namespace brisel {

ObjectBase::~ObjectBase() = default;

} // namespace brisel

/*
 * Base run state: success() always answers true and setSuccess keeps nothing.
 */
#include "extractionbase.h"

namespace brisel {

ExtractionBase::~ExtractionBase() = default;

bool ExtractionBase::success() const
{
    return true;
}

void ExtractionBase::setSuccess(bool success)
{
    Q_UNUSED(success)
}

} // namespace brisel

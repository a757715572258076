#pragma once

#include "model/objectbase.h"

namespace brisel {

// An analysis that can be simulated; remembers whether its last run succeeded.
class ExtractionBase : public ObjectBase
{
public:
    ~ExtractionBase() override;
    virtual bool success() const;
    virtual void setSuccess(bool success);
};

} // namespace brisel

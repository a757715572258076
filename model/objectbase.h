#pragma once

#include <QString>

namespace brisel {

// A named record of the analyzer.
class ObjectBase
{
public:
    virtual ~ObjectBase();
    virtual QString name() const = 0;
    virtual void setName(const QString &name) = 0;
};

} // namespace brisel

/*
 * Declares the host side of the TARN interface as a final class. Each override acts on the
 * RuntimePrivate given at construction, which the class does not own. Plug-ins reach it through
 * the plug-in manager's getInterface under the key "TARN". registerVocabulary ignores its three
 * reserved pointers.
 */
#pragma once

#include "host/tarninterface.h"

namespace tarnhost {

class RuntimePrivate;

// The TARN interface handed to plug-ins under the key "TARN".
class HostTarnInterface final : public TarnInterface
{
public:
    explicit HostTarnInterface(RuntimePrivate *runtime) : m_runtime(runtime) {}
    virtual ~HostTarnInterface() = default;

    int version() override;
    const char *languageName() override;
    bool getArgument(int index, TarnType type, TarnValue **out) override;
    TarnType argumentType(int index) override;
    bool registerVocabulary(void *reserved1, void *reserved2, void *reserved3, int count,
                            const TarnVocabularyRecord *records) override;
    void releaseValue(TarnValue *value) override;
    const char *stringValue(TarnValue *value) override;
    TarnType stringType() override;
    TarnType realType() override;
    TarnType integerType() override;
    bool integerValue(TarnValue *value, int *out) override;
    TarnValue *evaluate(const char *vocabulary, const char *text) override;
    TarnType booleanType() override;
    bool booleanValue(TarnValue *value, int *out) override;
    TarnType listType() override;
    TarnValue *listItem(TarnValue *list, int index) override;
    int listLength(TarnValue *list) override;

private:
    RuntimePrivate *m_runtime;
};

} // namespace tarnhost

#pragma once

#include <cstdint>

// Declarations of the host's extension-language interface, as the host hands it over at registration.
// The host owns every value; the library only reads values, compares their type tags and releases them.

// A type record. The host hands out one record per value type and compares arguments by its address.
struct TarnTypeRecord
{
    const char *name;
};
using TarnType = const TarnTypeRecord *;

// Every host value starts with its type tag; the rest of the object is the host's.
struct TarnValue
{
    TarnType type;
};

// Vocabulary row: seven pointer-sized words.
struct TarnVocabularyRow
{
    const char *name;
    std::intptr_t kind;            // 0 = function, 2 = constant
    std::intptr_t handlerOrValue;  // TarnHandler address for functions, the integer for constants
    std::intptr_t reserved[4];     // always 0
};

// Vocabulary record: four pointer-sized words.
struct TarnVocabularyRecord
{
    const char *vocabularyName;
    const char *languageName;
    const TarnVocabularyRow *table;
    std::intptr_t count;
};

enum TarnVocabularyKind : std::intptr_t {
    TarnFunction = 0,
    TarnConstant = 2,
};

// A vocabulary function: reads its arguments through the host and returns a new value, or null for NULL.
using TarnHandler = TarnValue *(*)();

// The extension-language interface, obtained from the plug-in manager under the key "TARN".
// The slot order is part of the host's binary interface; do not reorder.
class TarnInterface
{
public:
    virtual int version() = 0;
    virtual const char *languageName() = 0;
    virtual bool getArgument(int index, TarnType type, TarnValue **out) = 0;
    virtual TarnType argumentType(int index) = 0;
    virtual bool registerVocabulary(void *reserved1, void *reserved2, void *reserved3, int count,
                                    const TarnVocabularyRecord *records) = 0;
    virtual void releaseValue(TarnValue *value) = 0;
    virtual const char *stringValue(TarnValue *value) = 0;
    virtual TarnType stringType() = 0;
    virtual TarnType realType() = 0;
    virtual TarnType integerType() = 0;
    virtual bool integerValue(TarnValue *value, int *out) = 0;
    virtual TarnValue *evaluate(const char *vocabulary, const char *text) = 0;
    virtual TarnType booleanType() = 0;
    virtual bool booleanValue(TarnValue *value, int *out) = 0;
    virtual TarnType listType() = 0;
    virtual TarnValue *listItem(TarnValue *list, int index) = 0;
    virtual int listLength(TarnValue *list) = 0;

protected:
    ~TarnInterface() = default;
};

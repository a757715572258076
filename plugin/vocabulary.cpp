/*
 * Holds the table of names that the library offers to the extension language, and the record that
 * registers it. Each row is either a constant with a fixed integer value or a function whose
 * handler address is stored as an integer.
 */
#include "vocabulary.h"

#include "analyzerhandlers.h"
#include "excitation/extractextfrdataset.h"
#include "filehandlers.h"
#include "host/tarninterface.h"
#include "wizardhandler.h"

#include <iterator>

namespace brisel {

namespace {

constexpr TarnVocabularyRow function(const char *name, TarnHandler handler)
{
    // The handler pointer travels in the same integer field as a constant's value; the four zeros
    // fill the row's last field.
    return {name, TarnFunction, reinterpret_cast<std::intptr_t>(handler), {0, 0, 0, 0}};
}

constexpr TarnVocabularyRow constant(const char *name, std::intptr_t value)
{
    return {name, TarnConstant, value, {0, 0, 0, 0}};
}

// One row per extension-language name; features add their rows here.
const TarnVocabularyRow vocabularyRows[] = {
    constant("RaVo_brisel_pluginLoaded", 1),
    constant("RaVo_brisel_setupAvailable", 1),
    function("RaVo_brisel_openEMSetupWizard", &RaVo_brisel_openEMSetupWizard),
    constant("RaVo_brisel_analysisAvailable", 1),
    function("RaVo_brisel_openAnalyzer", &RaVo_brisel_openAnalyzer),
    function("RaVo_brisel_closeAnalyzer", &RaVo_brisel_closeAnalyzer),
    function("RaVo_brisel_showAnalyzer", &RaVo_brisel_showAnalyzer),
    function("RaVo_brisel_hideAnalyzer", &RaVo_brisel_hideAnalyzer),
    function("RaVo_brisel_getShortFileName", &RaVo_brisel_getShortFileName),
    function("RaVo_brisel_getCompleteBaseName", &RaVo_brisel_getCompleteBaseName),
    function("RaVo_brisel_getAbsolutePath", &RaVo_brisel_getAbsolutePath),
    function("RaVo_brisel_getFileNameList", &RaVo_brisel_getFileNameList),
    function("RaVo_brisel_getDirNameList", &RaVo_brisel_getDirNameList),
    function("RaVo_brisel_extractExtFrDataset", &RaVo_brisel_extractExtFrDataset),
};

// The count comes from the array itself, so a row added above is counted without further change.
const TarnVocabularyRecord record = {
    "CmdOp",
    "TARN",
    vocabularyRows,
    static_cast<std::intptr_t>(std::size(vocabularyRows)),
};

} // namespace

const TarnVocabularyRecord &vocabularyRecord()
{
    return record;
}

} // namespace brisel

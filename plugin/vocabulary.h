#pragma once

struct TarnVocabularyRecord;

namespace brisel {

// The extension-language vocabulary "CmdOp" that the library registers with the host.
const TarnVocabularyRecord &vocabularyRecord();

} // namespace brisel

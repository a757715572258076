#pragma once

struct TarnValue;

namespace brisel {

// Vocabulary functions answering file-name questions and listing directories. Each reads its one string
// argument and answers NULL (a null pointer) when it is missing or not a string.
TarnValue *RaVo_brisel_getShortFileName();
TarnValue *RaVo_brisel_getCompleteBaseName();
TarnValue *RaVo_brisel_getAbsolutePath();
TarnValue *RaVo_brisel_getFileNameList();
TarnValue *RaVo_brisel_getDirNameList();

} // namespace brisel

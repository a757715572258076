#pragma once

struct TarnValue;

namespace brisel {

// The analyzer's vocabulary functions. Each takes the host window as argument 0; the analyzer's window
// manager is made for that window on first use.

// Optional argument 1, read only when the call has exactly two arguments: the state file to load. TRUE, or
// NULL on a bad window argument.
TarnValue *RaVo_brisel_openAnalyzer();
// TRUE when the analyzer window closed (the user may refuse), else NULL.
TarnValue *RaVo_brisel_closeAnalyzer();
// TRUE, or NULL on a bad window argument.
TarnValue *RaVo_brisel_showAnalyzer();
TarnValue *RaVo_brisel_hideAnalyzer();

} // namespace brisel

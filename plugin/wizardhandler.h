#pragma once

struct TarnValue;

namespace brisel {

// Opens the EM setup wizard over the host window given as argument 0: the one already under that window,
// else a new one, restarted on the host's current design and shown. Always NULL.
TarnValue *RaVo_brisel_openEMSetupWizard();

} // namespace brisel

#pragma once

// Exported by the host's dataset libraries, imported by plug-ins (whatever their own default visibility).
#define TARN_DATASET_EXPORT __attribute__((visibility("default")))

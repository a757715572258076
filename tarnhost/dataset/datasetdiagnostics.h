#pragma once

#include "host/datasetexport.h"

struct ZQdataManager;

extern "C" {
// Why the last read through manager failed (the file, the block and the cause); empty after success.
// The host's own tools show it; the dataset interface itself only reports failure.
TARN_DATASET_EXPORT const char *tarnds_manager_error(const ZQdataManager *manager);
}

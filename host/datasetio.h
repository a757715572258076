#pragma once

#include "datasetexport.h"

// The host's dataset I/O and generic data libraries: opening a dataset file and reading its variables.
// The data manager and the variables are the host's; the plug-in only passes them back and deletes them.

struct ZQdataManager;

// One variable of a dataset (a data block), linked to the next one in dataset order.
struct ZQvar
{
    ZQvar *next = nullptr;
};

class VectorSet;

extern "C" {

// A data manager for the dataset at path; type is "dataset". Never null.
TARN_DATASET_EXPORT ZQdataManager *dio_get_ZQdataManager(const char *path, const char *type);

// Reads the dataset's variables into *vars (a list linked through ZQvar::next, in dataset order).
// 0 on success; otherwise *vars stays null.
TARN_DATASET_EXPORT int dio_read_data_no_cache(const char *path, const char *type, ZQvar **vars,
                                                ZQdataManager *manager);

// The data of one variable as a vector set (first 0, last -1 for all of it); null when it has none.
// The caller deletes the result.
TARN_DATASET_EXPORT VectorSet *dio_zqvar_to_vectorset(ZQvar *var, int first, int last, bool copy);

// Deletes one variable (not the ones linked after it).
TARN_DATASET_EXPORT void ZQvar_delete(ZQvar *var);
TARN_DATASET_EXPORT void ZQdataManager_delete(ZQdataManager *manager);

}

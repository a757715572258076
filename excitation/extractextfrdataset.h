#pragma once

struct TarnValue;

namespace brisel {

// RaVo_brisel_extractExtFrDataset(datasetName, outputExtFileName, variableNameList, frequencyList,
// subtractRefPinV): writes an excitation file from a dataset; the raw integer 1 on success, else 0.
TarnValue *RaVo_brisel_extractExtFrDataset();

} // namespace brisel

#pragma once

#include "host/datasetexport.h"

#include <complex>
#include <memory>
#include <string>
#include <vector>

namespace tarnhost {

// One independent variable of a block: its name and its values, strictly ascending.
struct DatasetIndependent
{
    std::string name;
    std::vector<double> values;
};

// Writes dataset files that the dataset library reads: blocks in creation order, each with its
// independents (outermost first, the frequency last) and dependents over their grid. Dependent values
// are given outermost independent slowest, frequency fastest.
class TARN_DATASET_EXPORT DatasetWriter
{
public:
    DatasetWriter();
    ~DatasetWriter();
    DatasetWriter(const DatasetWriter &) = delete;
    DatasetWriter &operator=(const DatasetWriter &) = delete;

    // Creates (or truncates) the file.
    bool open(const std::string &path);
    // Starts a new block; the dependents written next belong to it.
    bool beginBlock(const std::string &name, const std::vector<DatasetIndependent> &independents);
    bool writeComplex(const std::string &name, const std::complex<double> *values, std::size_t count);
    bool writeComplex(const std::string &name, const std::vector<std::complex<double>> &values);
    bool writeReal(const std::string &name, const std::vector<double> &values);
    // Closes the file; false when anything failed since open.
    bool close();

    const std::string &errorString() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace tarnhost

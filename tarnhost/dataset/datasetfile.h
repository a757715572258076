#pragma once

#include "datasetlayout.h"
#include "hdf5errorsilencer.h"
#include "hdf5handle.h"

#include <complex>
#include <memory>
#include <string>
#include <vector>

namespace tarnhost {

// The layout of one block, as read and checked when the file is opened.
struct DatasetBlock
{
    std::string name;
    std::vector<std::string> independentNames;            // outermost first, the frequency last
    std::vector<std::vector<double>> independentValues;   // same order, each strictly ascending
    std::vector<std::string> dependentNames;
    std::vector<bool> dependentComplex;                   // false: stored as float64
    std::size_t pointCount = 0;                           // product of the independents' lengths
};

// An open dataset file. Opening reads and checks the layout of every block; dependent arrays are read
// only on request, so that a caller holds one block's data at a time.
class DatasetFile
{
public:
    // Null, with the cause in *error, when the file is missing, not HDF5, or any block is malformed.
    static std::shared_ptr<DatasetFile> open(const std::string &path, std::string *error);

    const std::string &path() const { return m_path; }
    const std::vector<DatasetBlock> &blocks() const { return m_blocks; }

    // Reads dependent dep of block into out (pointCount values, outermost independent slowest).
    bool readDependent(std::size_t block, std::size_t dep, std::complex<double> *out,
                       std::string *error) const;

private:
    DatasetFile() = default;
    bool readBlock(const std::string &name, std::string *error);

    std::string m_path;
    Hdf5Handle m_file;
    std::vector<DatasetBlock> m_blocks;
};

} // namespace tarnhost

/*
 * Writes dataset files through a fixed order of calls: open, then per block beginBlock followed by
 * its dependents, then close. Private holds the open file, the current block and "dep" groups, and
 * the current block's dimensions and point count, against which each dependent is checked. Groups
 * track creation order, so the reader lists blocks and dependents in write order. The first
 * failure's message is kept, and close() reports whether any step failed since open.
 */
#include "datasetwriter.h"

#include "datasetlayout.h"
#include "hdf5errorsilencer.h"
#include "hdf5handle.h"

#include <cmath>

namespace tarnhost {

struct DatasetWriter::Private
{
    Hdf5Handle file;
    Hdf5Handle block;
    Hdf5Handle dependents;
    std::vector<hsize_t> dims;
    std::size_t pointCount = 0;
    std::string error;
    bool failed = false;

    // Only the first message is kept, because later failures are often its consequences; returning
    // false lets callers return the call directly.
    bool fail(const std::string &message)
    {
        if (!failed)
            error = message;
        failed = true;
        return false;
    }

    // A group that remembers the order in which its members were made.
    Hdf5Handle createOrderedGroup(hid_t parent, const std::string &name)
    {
        Hdf5Handle properties(H5Pcreate(H5P_GROUP_CREATE), H5Pclose);
        // Creation order must be indexed as well as tracked, because the reader iterates by the
        // creation-order index.
        H5Pset_link_creation_order(properties.id(), H5P_CRT_ORDER_TRACKED | H5P_CRT_ORDER_INDEXED);
        return Hdf5Handle(H5Gcreate2(parent, name.c_str(), H5P_DEFAULT, properties.id(), H5P_DEFAULT),
                          H5Gclose);
    }

    // The dataset takes the current block's dimensions; callers have already checked that values
    // holds pointCount elements.
    bool writeDependent(const std::string &name, hid_t fileType, hid_t memoryType, const void *values)
    {
        // dependents is empty before any block and after a failed beginBlock, which resets it
        // first.
        if (!dependents)
            return fail("no block begun before dependent \"" + name + "\"");
        Hdf5Handle space(H5Screate_simple(static_cast<int>(dims.size()), dims.data(), nullptr), H5Sclose);
        Hdf5Handle dataset(H5Dcreate2(dependents.id(), name.c_str(), fileType, space.id(), H5P_DEFAULT,
                                      H5P_DEFAULT, H5P_DEFAULT),
                           H5Dclose);
        if (!dataset || H5Dwrite(dataset.id(), memoryType, H5S_ALL, H5S_ALL, H5P_DEFAULT, values) < 0)
            return fail("can not write dependent \"" + name + "\"");
        return true;
    }
};

DatasetWriter::DatasetWriter() : d(std::make_unique<Private>()) {}

DatasetWriter::~DatasetWriter()
{
    close();
}

// Any earlier file is closed first, and open is the only place that clears the error and the
// failed flag. H5F_ACC_TRUNC overwrites an existing file.
bool DatasetWriter::open(const std::string &path)
{
    close();
    d->error.clear();
    d->failed = false;
    Hdf5ErrorSilencer silencer;
    Hdf5Handle properties(H5Pcreate(H5P_FILE_CREATE), H5Pclose);
    H5Pset_link_creation_order(properties.id(), H5P_CRT_ORDER_TRACKED | H5P_CRT_ORDER_INDEXED);
    d->file = Hdf5Handle(H5Fcreate(path.c_str(), H5F_ACC_TRUNC, properties.id(), H5P_DEFAULT), H5Fclose);
    if (!d->file)
        return d->fail("can not create \"" + path + "\"");
    return true;
}

bool DatasetWriter::beginBlock(const std::string &name, const std::vector<DatasetIndependent> &independents)
{
    Hdf5ErrorSilencer silencer;
    // Resetting before the checks means that, after a failed beginBlock, every dependent write
    // fails until a block begins successfully.
    d->dependents.reset();
    d->block.reset();
    if (!d->file)
        return d->fail("no open file");
    if (independents.empty())
        return d->fail("block \"" + name + "\" needs at least the frequency");
    d->dims.clear();
    d->pointCount = 1;
    for (const DatasetIndependent &independent : independents) {
        // Each value must be finite and above its predecessor, so 1, 2, 2 is rejected; an empty
        // list passes this loop and is caught just below.
        for (std::size_t i = 0; i < independent.values.size(); ++i) {
            if (!std::isfinite(independent.values[i])
                || (i > 0 && !(independent.values[i] > independent.values[i - 1])))
                return d->fail("values of \"" + independent.name + "\" are not strictly ascending");
        }
        if (independent.values.empty())
            return d->fail("\"" + independent.name + "\" has no values");
        d->dims.push_back(independent.values.size());
        // Lengths 3 and 201 give a grid of 603 points, which every dependent of the block must
        // match.
        d->pointCount *= independent.values.size();
    }

    d->block = d->createOrderedGroup(d->file.id(), name);
    if (!d->block)
        return d->fail("can not create block \"" + name + "\"");

    // The names as an array of variable-length UTF-8 strings, as h5py writes a list of str.
    std::vector<const char *> names;
    // The c_str pointers stay valid for the write because independents outlives this call.
    for (const DatasetIndependent &independent : independents)
        names.push_back(independent.name.c_str());
    Hdf5Handle stringType(H5Tcopy(H5T_C_S1), H5Tclose);
    H5Tset_size(stringType.id(), H5T_VARIABLE);
    H5Tset_cset(stringType.id(), H5T_CSET_UTF8);
    // Stored as a one-dimensional attribute with one element per name, which readStringArray reads
    // back.
    const hsize_t count = names.size();
    Hdf5Handle space(H5Screate_simple(1, &count, nullptr), H5Sclose);
    Hdf5Handle attribute(H5Acreate2(d->block.id(), layout::independentAttribute, stringType.id(), space.id(),
                                    H5P_DEFAULT, H5P_DEFAULT),
                         H5Aclose);
    if (!attribute || H5Awrite(attribute.id(), stringType.id(), names.data()) < 0)
        return d->fail("can not write the independent names of \"" + name + "\"");

    Hdf5Handle independentGroup = d->createOrderedGroup(d->block.id(), layout::independentGroup);
    for (const DatasetIndependent &independent : independents) {
        const hsize_t length = independent.values.size();
        Hdf5Handle valueSpace(H5Screate_simple(1, &length, nullptr), H5Sclose);
        // Values are stored as little-endian float64 whatever the host's byte order; HDF5 converts
        // from native double.
        Hdf5Handle dataset(H5Dcreate2(independentGroup.id(), independent.name.c_str(), H5T_IEEE_F64LE,
                                      valueSpace.id(), H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT),
                           H5Dclose);
        if (!dataset
            || H5Dwrite(dataset.id(), H5T_NATIVE_DOUBLE, H5S_ALL, H5S_ALL, H5P_DEFAULT,
                        independent.values.data()) < 0)
            return d->fail("can not write independent \"" + independent.name + "\"");
    }
    // The "dep" group is created even when no dependent follows, and the reader accepts an empty
    // one.
    d->dependents = d->createOrderedGroup(d->block.id(), layout::dependentGroup);
    if (!d->dependents)
        return d->fail("can not create the dependents of \"" + name + "\"");
    return true;
}

bool DatasetWriter::writeComplex(const std::string &name, const std::complex<double> *values, std::size_t count)
{
    if (count != d->pointCount)
        return d->fail("dependent \"" + name + "\" does not match the block's grid");
    Hdf5ErrorSilencer silencer;
    // The file type places r at offset 0 and i at offset 8 as little-endian doubles; the memory
    // type uses the same names, so HDF5 converts member by member.
    Hdf5Handle fileType(H5Tcreate(H5T_COMPOUND, 2 * sizeof(double)), H5Tclose);
    H5Tinsert(fileType.id(), layout::realMember, 0, H5T_IEEE_F64LE);
    H5Tinsert(fileType.id(), layout::imaginaryMember, sizeof(double), H5T_IEEE_F64LE);
    const Hdf5Handle memoryType = complexMemoryType();
    return d->writeDependent(name, fileType.id(), memoryType.id(), values);
}

bool DatasetWriter::writeComplex(const std::string &name, const std::vector<std::complex<double>> &values)
{
    return writeComplex(name, values.data(), values.size());
}

bool DatasetWriter::writeReal(const std::string &name, const std::vector<double> &values)
{
    if (values.size() != d->pointCount)
        return d->fail("dependent \"" + name + "\" does not match the block's grid");
    Hdf5ErrorSilencer silencer;
    return d->writeDependent(name, H5T_IEEE_F64LE, H5T_NATIVE_DOUBLE, values.data());
}

bool DatasetWriter::close()
{
    // The block handles are released before the file is flushed and closed.
    d->dependents.reset();
    d->block.reset();
    // With no file open, the earlier state is still reported: close after a failed open returns
    // false.
    if (!d->file)
        return !d->failed;
    Hdf5ErrorSilencer silencer;
    if (H5Fflush(d->file.id(), H5F_SCOPE_LOCAL) < 0)
        d->fail("can not flush the file");
    d->file.reset();
    return !d->failed;
}

const std::string &DatasetWriter::errorString() const
{
    // The text is empty until the first failure after open.
    return d->error;
}

} // namespace tarnhost

/*
 * Opens an HDF5 dataset file read-only and checks the layout of every block before anything is
 * read. open() walks the top-level groups and hands each one to readBlock(). readBlock() requires
 * a non-empty "independent" name list, a one-dimensional, strictly ascending float dataset under
 * "indep" for each name, and, under an optional "dep" group, float or r/i compound datasets whose
 * shape matches the independents' lengths. The first malformed block ends the open with its cause
 * in *error. Afterwards readDependent() reads one dependent on request and widens it to complex
 * values.
 */
#include "datasetfile.h"

#include <cmath>
#include <cstring>

namespace tarnhost {

namespace {

// Names of the links of a group, in creation order when the file tracks it (as our writer's files do),
// else in name order (files written by tools that do not track it).
std::vector<std::string> linkNames(hid_t group)
{
    std::vector<std::string> names;
    // The lambda captures nothing, so it converts to the plain C callback H5Literate expects;
    // returning 0 keeps the iteration going.
    auto collect = [](hid_t, const char *name, const H5L_info_t *, void *data) -> herr_t {
        static_cast<std::vector<std::string> *>(data)->emplace_back(name);
        return 0;
    };
    // Iterating by creation order fails on groups that do not index it, and names may already hold
    // a partial list, so the list is cleared before the retry by name.
    if (H5Literate(group, H5_INDEX_CRT_ORDER, H5_ITER_INC, nullptr, collect, &names) < 0) {
        names.clear();
        H5Literate(group, H5_INDEX_NAME, H5_ITER_INC, nullptr, collect, &names);
    }
    return names;
}

// The link is checked first because asking for object info on a missing name is an error rather
// than a false answer; missing, unreadable or differently typed objects all give false.
bool isObjectOfType(hid_t location, const std::string &name, H5O_type_t type)
{
    if (H5Lexists(location, name.c_str(), H5P_DEFAULT) <= 0)
        return false;
    H5O_info_t info;
    if (H5Oget_info_by_name(location, name.c_str(), &info, H5P_DEFAULT) < 0)
        return false;
    return info.type == type;
}

// Accepts a scalar or one-dimensional string attribute (a scalar counts as one point) and fills
// out only on success; variable-length and fixed-length strings take separate paths.
bool readStringArray(hid_t attribute, std::vector<std::string> *out)
{
    Hdf5Handle type(H5Aget_type(attribute), H5Tclose);
    Hdf5Handle space(H5Aget_space(attribute), H5Sclose);
    if (!type || !space || H5Tget_class(type.id()) != H5T_STRING)
        return false;
    const int rank = H5Sget_simple_extent_ndims(space.id());
    if (rank > 1)
        return false;
    const hssize_t count = H5Sget_simple_extent_npoints(space.id());
    if (count < 0)
        return false;
    out->clear();
    // HDF5 allocates each variable-length string on read, so they are copied into out and then
    // released with H5Dvlen_reclaim; a null entry becomes an empty name.
    if (H5Tis_variable_str(type.id()) > 0) {
        Hdf5Handle memType(H5Tcopy(H5T_C_S1), H5Tclose);
        H5Tset_size(memType.id(), H5T_VARIABLE);
        H5Tset_cset(memType.id(), H5Tget_cset(type.id()));
        std::vector<char *> texts(static_cast<std::size_t>(count), nullptr);
        if (H5Aread(attribute, memType.id(), texts.data()) < 0)
            return false;
        for (char *text : texts)
            out->emplace_back(text ? text : "");
        H5Dvlen_reclaim(memType.id(), space.id(), H5P_DEFAULT, texts.data());
        return true;
    }
    // Fixed-length elements sit size bytes apart and need not be null-terminated, so strnlen
    // bounds each one and trailing pad spaces are dropped: with size 8, "freq    " becomes "freq".
    const std::size_t size = H5Tget_size(type.id());
    Hdf5Handle memType(H5Tcopy(H5T_C_S1), H5Tclose);
    H5Tset_size(memType.id(), size);
    H5Tset_cset(memType.id(), H5Tget_cset(type.id()));
    std::vector<char> buffer(size * static_cast<std::size_t>(count) + 1, '\0');
    if (H5Aread(attribute, memType.id(), buffer.data()) < 0)
        return false;
    for (hssize_t i = 0; i < count; ++i) {
        const char *text = buffer.data() + size * static_cast<std::size_t>(i);
        std::string name(text, strnlen(text, size));
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        out->push_back(name);
    }
    return true;
}

// 0: not usable, 1: float, 2: complex (compound of float members r and i)
int dependentKind(hid_t type)
{
    // A float of any width is usable because reads convert to native double; a compound needs
    // exactly two members, r and i, both float.
    const H5T_class_t typeClass = H5Tget_class(type);
    if (typeClass == H5T_FLOAT)
        return 1;
    if (typeClass != H5T_COMPOUND || H5Tget_nmembers(type) != 2)
        return 0;
    for (const char *member : {layout::realMember, layout::imaginaryMember}) {
        const int index = H5Tget_member_index(type, member);
        if (index < 0 || H5Tget_member_class(type, static_cast<unsigned>(index)) != H5T_FLOAT)
            return 0;
    }
    return 2;
}

std::string quoted(const std::string &text)
{
    return '"' + text + '"';
}

} // namespace

// The caller's error pointer is optional. H5Fis_hdf5 returns zero for a non-HDF5 file and a
// negative value when the file cannot be checked, as for a missing path, so both end up here.
std::shared_ptr<DatasetFile> DatasetFile::open(const std::string &path, std::string *error)
{
    Hdf5ErrorSilencer silencer;
    std::string localError;
    if (!error)
        error = &localError;
    if (H5Fis_hdf5(path.c_str()) <= 0) {
        *error = "not an HDF5 file or missing: " + quoted(path);
        return nullptr;
    }
    std::shared_ptr<DatasetFile> file(new DatasetFile);
    file->m_path = path;
    file->m_file = Hdf5Handle(H5Fopen(path.c_str(), H5F_ACC_RDONLY, H5P_DEFAULT), H5Fclose);
    if (!file->m_file) {
        *error = "can not open " + quoted(path);
        return nullptr;
    }
    // A failing block returns null, and the partly filled file is released with the shared
    // pointer.
    for (const std::string &name : linkNames(file->m_file.id())) {
        // Only groups are blocks; anything else at the top level is not ours to read.
        if (!isObjectOfType(file->m_file.id(), name, H5O_TYPE_GROUP))
            continue;
        if (!file->readBlock(name, error))
            return nullptr;
    }
    return file;
}

bool DatasetFile::readBlock(const std::string &name, std::string *error)
{
    const std::string where = "block " + quoted(name) + ": ";
    Hdf5Handle group(H5Gopen2(m_file.id(), name.c_str(), H5P_DEFAULT), H5Gclose);
    if (!group) {
        *error = where + "can not be opened";
        return false;
    }
    DatasetBlock block;
    block.name = name;

    if (H5Aexists(group.id(), layout::independentAttribute) <= 0) {
        *error = where + "has no attribute \"independent\"";
        return false;
    }
    Hdf5Handle attribute(H5Aopen(group.id(), layout::independentAttribute, H5P_DEFAULT), H5Aclose);
    if (!attribute || !readStringArray(attribute.id(), &block.independentNames)
        || block.independentNames.empty()) {
        *error = where + "attribute \"independent\" is not a non-empty list of names";
        return false;
    }

    // The point count is the product of the independents' lengths: lengths 3 and 201 give 603.
    block.pointCount = 1;
    for (const std::string &independent : block.independentNames) {
        const std::string path = std::string(layout::independentGroup) + '/' + independent;
        // "indep" is tested on its own first because looking up "indep/name" when "indep" is
        // missing is an error, not a plain false.
        if (H5Lexists(group.id(), layout::independentGroup, H5P_DEFAULT) <= 0
            || !isObjectOfType(group.id(), path, H5O_TYPE_DATASET)) {
            *error = where + "has no dataset " + quoted(path);
            return false;
        }
        Hdf5Handle dataset(H5Dopen2(group.id(), path.c_str(), H5P_DEFAULT), H5Dclose);
        Hdf5Handle type(H5Dget_type(dataset.id()), H5Tclose);
        Hdf5Handle space(H5Dget_space(dataset.id()), H5Sclose);
        if (!dataset || !type || !space || H5Tget_class(type.id()) != H5T_FLOAT
            || H5Sget_simple_extent_ndims(space.id()) != 1) {
            *error = where + quoted(path) + " is not a one-dimensional float dataset";
            return false;
        }
        const hssize_t count = H5Sget_simple_extent_npoints(space.id());
        // A non-positive point count leaves the vector empty, so an empty independent is reported
        // as having no values; the read converts any float width to double.
        std::vector<double> values(count > 0 ? static_cast<std::size_t>(count) : 0);
        if (values.empty()
            || H5Dread(dataset.id(), H5T_NATIVE_DOUBLE, H5S_ALL, H5S_ALL, H5P_DEFAULT, values.data()) < 0) {
            *error = where + quoted(path) + " has no values";
            return false;
        }
        for (std::size_t i = 0; i < values.size(); ++i) {
            // The negated comparison also rejects equal neighbours: 1, 2, 2 fails at the third
            // value.
            if (!std::isfinite(values[i]) || (i > 0 && !(values[i] > values[i - 1]))) {
                *error = where + quoted(path) + " is not strictly ascending";
                return false;
            }
        }
        block.pointCount *= values.size();
        block.independentValues.push_back(std::move(values));
    }

    // The "dep" group is optional, so a block with independents only is still valid and has no
    // dependents.
    if (H5Lexists(group.id(), layout::dependentGroup, H5P_DEFAULT) > 0) {
        Hdf5Handle dependents(H5Gopen2(group.id(), layout::dependentGroup, H5P_DEFAULT), H5Gclose);
        if (!dependents) {
            *error = where + "\"dep\" is not a group";
            return false;
        }
        for (const std::string &dependent : linkNames(dependents.id())) {
            const std::string path = std::string(layout::dependentGroup) + '/' + dependent;
            Hdf5Handle dataset(H5Dopen2(dependents.id(), dependent.c_str(), H5P_DEFAULT), H5Dclose);
            // When the dataset does not open, no type or space is requested, and kind stays 0.
            Hdf5Handle type(dataset ? H5Dget_type(dataset.id()) : H5I_INVALID_HID, H5Tclose);
            Hdf5Handle space(dataset ? H5Dget_space(dataset.id()) : H5I_INVALID_HID, H5Sclose);
            const int kind = type ? dependentKind(type.id()) : 0;
            if (!dataset || kind == 0) {
                *error = where + quoted(path) + " is neither a complex nor a float dataset";
                return false;
            }
            const int rank = H5Sget_simple_extent_ndims(space.id());
            // The dimensions must match the independents in the same outermost-first order:
            // independents of lengths 3 and 201 need a 3 by 201 dataset.
            bool shapeOk = rank == static_cast<int>(block.independentNames.size());
            if (shapeOk) {
                std::vector<hsize_t> dims(static_cast<std::size_t>(rank));
                H5Sget_simple_extent_dims(space.id(), dims.data(), nullptr);
                for (std::size_t i = 0; i < dims.size(); ++i)
                    shapeOk = shapeOk && dims[i] == block.independentValues[i].size();
            }
            if (!shapeOk) {
                *error = where + quoted(path) + " does not match the lengths of its independents";
                return false;
            }
            block.dependentNames.push_back(dependent);
            block.dependentComplex.push_back(kind == 2);
        }
    }
    // The block is added only after every check has passed, so a failure adds nothing.
    m_blocks.push_back(std::move(block));
    return true;
}

// out must hold pointCount complex values, and a real dependent also uses its upper half as
// scratch space. at() throws on a block or dependent index out of range.
bool DatasetFile::readDependent(std::size_t blockIndex, std::size_t dep, std::complex<double> *out,
                                std::string *error) const
{
    Hdf5ErrorSilencer silencer;
    const DatasetBlock &block = m_blocks.at(blockIndex);
    // The path is built from the file root, so no group handles are needed here.
    const std::string path = block.name + '/' + layout::dependentGroup + '/' + block.dependentNames.at(dep);
    Hdf5Handle dataset(H5Dopen2(m_file.id(), path.c_str(), H5P_DEFAULT), H5Dclose);
    if (!dataset) {
        if (error)
            *error = "can not open " + quoted(path);
        return false;
    }
    herr_t status;
    // The memory compound has members r and i, and HDF5 pairs compound members by name, so the
    // file's member order does not matter.
    if (block.dependentComplex[dep]) {
        const Hdf5Handle memType = complexMemoryType();
        status = H5Dread(dataset.id(), memType.id(), H5S_ALL, H5S_ALL, H5P_DEFAULT, out);
    } else {
        // Real data is read into the upper half of the buffer, then spread out from the front, so
        // that no second buffer is needed.
        double *raw = reinterpret_cast<double *>(out) + block.pointCount;
        // With pointCount 4, raw occupies doubles 4 to 7. out[i] writes doubles 2i and 2i+1 only
        // after raw[i] has been read, and these stay below every raw[j] still to be read, so no
        // value is overwritten before it is used.
        status = H5Dread(dataset.id(), H5T_NATIVE_DOUBLE, H5S_ALL, H5S_ALL, H5P_DEFAULT, raw);
        if (status >= 0) {
            for (std::size_t i = 0; i < block.pointCount; ++i)
                out[i] = std::complex<double>(raw[i], 0.0);
        }
    }
    if (status < 0) {
        if (error)
            *error = "can not read " + quoted(path);
        return false;
    }
    return true;
}

} // namespace tarnhost

#pragma once

#include "hdf5handle.h"

namespace tarnhost {

// The names of the file layout, shared by the reader and the writer.
namespace layout {
constexpr const char *independentAttribute = "independent";
constexpr const char *independentGroup = "indep";
constexpr const char *dependentGroup = "dep";
constexpr const char *realMember = "r";
constexpr const char *imaginaryMember = "i";
} // namespace layout

// The in-memory complex type: two doubles r and i, as std::complex<double> lays them out.
inline Hdf5Handle complexMemoryType()
{
    hid_t type = H5Tcreate(H5T_COMPOUND, 2 * sizeof(double));
    H5Tinsert(type, layout::realMember, 0, H5T_NATIVE_DOUBLE);
    H5Tinsert(type, layout::imaginaryMember, sizeof(double), H5T_NATIVE_DOUBLE);
    return Hdf5Handle(type, H5Tclose);
}

} // namespace tarnhost

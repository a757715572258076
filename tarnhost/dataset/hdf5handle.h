#pragma once

#include <hdf5.h>

#include <utility>

namespace tarnhost {

// Owns one HDF5 identifier and closes it with the matching close function.
class Hdf5Handle
{
public:
    using Closer = herr_t (*)(hid_t);

    Hdf5Handle() = default;
    Hdf5Handle(hid_t id, Closer closer) : m_id(id), m_closer(closer) {}
    ~Hdf5Handle() { reset(); }
    Hdf5Handle(Hdf5Handle &&other) noexcept
        : m_id(std::exchange(other.m_id, H5I_INVALID_HID)), m_closer(other.m_closer) {}
    Hdf5Handle &operator=(Hdf5Handle &&other) noexcept
    {
        if (this != &other) {
            reset();
            m_id = std::exchange(other.m_id, H5I_INVALID_HID);
            m_closer = other.m_closer;
        }
        return *this;
    }
    Hdf5Handle(const Hdf5Handle &) = delete;
    Hdf5Handle &operator=(const Hdf5Handle &) = delete;

    hid_t id() const { return m_id; }
    bool valid() const { return m_id >= 0; }
    explicit operator bool() const { return valid(); }

    void reset()
    {
        if (m_id >= 0 && m_closer)
            m_closer(m_id);
        m_id = H5I_INVALID_HID;
    }

private:
    hid_t m_id = H5I_INVALID_HID;
    Closer m_closer = nullptr;
};

// Keeps HDF5 from printing its error stack while a reader or writer probes files that may be bad;
// failures are reported through results instead.
class Hdf5ErrorSilencer
{
public:
    Hdf5ErrorSilencer()
    {
        H5Eget_auto2(H5E_DEFAULT, &m_function, &m_data);
        H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr);
    }
    ~Hdf5ErrorSilencer() { H5Eset_auto2(H5E_DEFAULT, m_function, m_data); }
    Hdf5ErrorSilencer(const Hdf5ErrorSilencer &) = delete;
    Hdf5ErrorSilencer &operator=(const Hdf5ErrorSilencer &) = delete;

private:
    H5E_auto2_t m_function = nullptr;
    void *m_data = nullptr;
};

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

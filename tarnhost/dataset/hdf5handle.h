/*
 * Wraps one HDF5 identifier together with the close function that frees it, so the identifier is
 * released when the handle is destroyed, reset or overwritten by a move. Copies are deleted, so
 * only one handle ever closes a given identifier.
 */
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
    // The moved-from handle keeps its closer but gets an invalid id, so its reset and destructor
    // close nothing.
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

} // namespace tarnhost

#pragma once

#include <hdf5.h>

namespace tarnhost {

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

} // namespace tarnhost

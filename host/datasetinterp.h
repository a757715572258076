#pragma once

#include "datasetexport.h"

#include <string>
#include <vector>

// The host's interpolation library over vector sets.

class VectorSet;

// Collects why an interpolation failed.
class TARN_DATASET_EXPORT InterpErrHandle
{
public:
    bool hasError() const;
    const std::string &message() const;
    void setError(const std::string &message);
    void clear();

private:
    std::string m_message;
};

// The interpolated value of one dependent: values[0] the real part, values[1] the imaginary part.
struct InterpValue
{
    double values[2];
};

class TARN_DATASET_EXPORT InterpolatorUtils
{
public:
    // Interpolates every dependent of a block without further sweeps at frequency; results[d] is the
    // value of dependent d. Linear in frequency on the real and imaginary parts, exact at stored
    // points; false (and an error in err) outside the stored range. accessType 0 is the only one.
    static bool interp(const VectorSet *set, int accessType, double frequency,
                       std::vector<InterpValue> &results, InterpErrHandle &err);
    // The same at one value per independent variable, in independent order (frequency first):
    // multilinear across the sweeps.
    static bool interp(const VectorSet *set, int accessType, const std::vector<double> &indepValues,
                       std::vector<InterpValue> &results, InterpErrHandle &err);
};

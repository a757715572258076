#pragma once

#include "datasetexport.h"

#include <complex>
#include <memory>
#include <string>
#include <vector>

// The host's generic data: one data block as complex dependent arrays over a rectangular grid of
// independent variables. Independent variable 0 is the frequency (the innermost level), the highest
// number the outermost sweep.

// One level of the grid: its points' values and, for every level but the frequency, the level below.
class TARN_DATASET_EXPORT VectorSetNode
{
public:
    VectorSetNode(std::vector<double> values, const VectorSetNode *subNode);

    int getNumPts() const;
    double getIndepValue(int k) const;   // 0 for a point out of range
    // The level below point k; null on the frequency level and for a point out of range. The grid is
    // rectangular, so every point of a level shares the same level below.
    const VectorSetNode *getSubNode(int k) const;

private:
    std::vector<double> m_values;
    const VectorSetNode *m_subNode;
};

class TARN_DATASET_EXPORT VectorSet
{
public:
    // independentNames and levels in independent order (frequency first); every dependent holds the
    // product of the level sizes, outermost level slowest.
    VectorSet(std::string name, std::vector<std::string> independentNames,
              std::vector<std::vector<double>> levels, std::vector<std::string> dependentNames,
              std::vector<std::vector<std::complex<double>>> dependents);
    ~VectorSet();
    VectorSet(const VectorSet &) = delete;
    VectorSet &operator=(const VectorSet &) = delete;

    const char *getName() const;
    const VectorSetNode *getTopNode() const;   // the outermost level

    int getNumIndepVars() const;
    const char *getIndepName(int i) const;     // null out of range

    int getNumDepVars() const;
    const char *getDepName(int d) const;       // null out of range
    // Appends the indices of the dependents named name; adds nothing when the block lacks it.
    void getDepIndices(const char *name, std::vector<int> &indices) const;
    // Dependent d in grid order (outermost slowest, frequency fastest); null out of range.
    const std::complex<double> *getDepData(int d) const;

private:
    std::string m_name;
    std::vector<std::string> m_indepNames;
    std::vector<std::unique_ptr<VectorSetNode>> m_nodes;   // by independent number
    std::vector<std::string> m_depNames;
    std::vector<std::vector<std::complex<double>>> m_deps;
};

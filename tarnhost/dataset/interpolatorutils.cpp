/*
 * Linearly interpolates the complex dependent values of a VectorSet at one point of its
 * independent variables, and keeps any failure text in an InterpErrHandle. The vector overload
 * first finds each level's node by walking down from the top node, then brackets each value with a
 * binary search. It then builds the corners of the surrounding grid cell with their multilinear
 * weights and sums the weighted dependent data at each corner's flat offset. The single-frequency
 * overload accepts only sets with one independent variable and forwards to it.
 */
#include "host/datasetinterp.h"

#include "host/datasetvectorset.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

bool InterpErrHandle::hasError() const
{
    return !m_message.empty();
}

const std::string &InterpErrHandle::message() const
{
    return m_message;
}

void InterpErrHandle::setError(const std::string &message)
{
    // An empty message would read as no error to hasError, so it is replaced by a generic text.
    m_message = message.empty() ? std::string("interpolation failed") : message;
}

void InterpErrHandle::clear()
{
    m_message.clear();
}

namespace {

// Where a value falls on one level: the lower stored point and the weight of the next one. A value on
// a stored point gets weight 0, so that stored values come back exactly.
struct Bracket
{
    std::size_t lower = 0;
    double weight = 0.0;
};

bool bracket(const VectorSetNode *node, double x, Bracket *out)
{
    const int count = node->getNumPts();
    // A level with no points, and a NaN or infinite value, cannot be placed on the axis.
    if (count <= 0 || !std::isfinite(x))
        return false;
    // Values outside the first and last stored points are rejected rather than extrapolated; the
    // search below needs the level's values in ascending order.
    if (x < node->getIndepValue(0) || x > node->getIndepValue(count - 1))
        return false;
    // Binary search for the last point not above x.
    int low = 0;
    int high = count - 1;
    while (low < high) {
        // Rounding the midpoint up makes low = middle always move forward, so the loop ends.
        // Example: points 1, 2, 4 and x = 3 give middle 1 (2 ≤ 3, low 1), then middle 2 (4 > 3,
        // high 1), so lower is 1.
        const int middle = (low + high + 1) / 2;
        if (node->getIndepValue(middle) <= x)
            low = middle;
        else
            high = middle - 1;
    }
    out->lower = static_cast<std::size_t>(low);
    const double x0 = node->getIndepValue(low);
    // At the last point there is no next point to weight, so x equal to the top value gets weight
    // 0 there. Example: points 1, 2, 4 and x = 3 give weight (3 - 2) / (4 - 2) = 0.5.
    if (x == x0 || low == count - 1) {
        out->weight = 0.0;
    } else {
        const double x1 = node->getIndepValue(low + 1);
        out->weight = (x - x0) / (x1 - x0);
    }
    return true;
}

std::string outsideRange(const char *name, double value, const VectorSetNode *node)
{
    char text[160];
    if (node && node->getNumPts() > 0)
        std::snprintf(text, sizeof text, " = %g is outside the stored range [%g, %g]", value,
                      node->getIndepValue(0), node->getIndepValue(node->getNumPts() - 1));
    else
        std::snprintf(text, sizeof text, " = %g has no stored values", value);
    // getIndepName gives null for an unknown index, which shows as "?".
    return std::string(name ? name : "?") + text;
}

} // namespace

bool InterpolatorUtils::interp(const VectorSet *set, int accessType, double frequency,
                               std::vector<InterpValue> &results, InterpErrHandle &err)
{
    // Only a set with exactly one independent variable gets through here; a null set is passed on
    // and reported by the other overload.
    if (set && set->getNumIndepVars() != 1) {
        results.clear();
        err.setError("the block has sweeps besides the frequency");
        return false;
    }
    return interp(set, accessType, std::vector<double>{frequency}, results, err);
}

bool InterpolatorUtils::interp(const VectorSet *set, int accessType, const std::vector<double> &indepValues,
                               std::vector<InterpValue> &results, InterpErrHandle &err)
{
    results.clear();
    // Only access type 0 is handled.
    if (!set || accessType != 0) {
        err.setError("no vector set or unknown access type");
        return false;
    }
    const int levels = set->getNumIndepVars();
    if (levels < 1 || static_cast<int>(indepValues.size()) != levels) {
        err.setError("one value per independent variable is needed");
        return false;
    }

    // Nodes by independent number: the top node is the outermost level.
    std::vector<const VectorSetNode *> nodes(static_cast<std::size_t>(levels));
    const VectorSetNode *node = set->getTopNode();
    // Walking down through subnode 0 fills the slots from the highest independent index to 0. If
    // the chain ends early, the lower slots stay null and are reported as out of range below.
    for (int i = levels - 1; i >= 0 && node; --i) {
        nodes[static_cast<std::size_t>(i)] = node;
        node = node->getSubNode(0);
    }

    std::vector<Bracket> brackets(static_cast<std::size_t>(levels));
    std::vector<std::size_t> strides(static_cast<std::size_t>(levels));
    std::size_t stride = 1;
    for (int i = 0; i < levels; ++i) {
        const auto level = static_cast<std::size_t>(i);
        if (!nodes[level] || !bracket(nodes[level], indepValues[level], &brackets[level])) {
            err.setError(outsideRange(set->getIndepName(i), indepValues[level], nodes[level]));
            return false;
        }
        // Level 0 varies fastest in the dependent data. Its stride is 1, and each higher level's
        // stride is the product of the point counts below it. Example: counts 3 and 4 give strides
        // 1 and 3, so point (2, 1) sits at offset 2 + 1 * 3 = 5.
        strides[level] = stride;
        stride *= static_cast<std::size_t>(nodes[level]->getNumPts());
    }

    // The corners of the surrounding cell with a non-zero weight: at most two per level.
    std::vector<std::pair<std::size_t, double>> corners{{0, 1.0}};
    for (std::size_t level = 0; level < brackets.size(); ++level) {
        const Bracket &b = brackets[level];
        std::vector<std::pair<std::size_t, double>> next;
        for (const auto &[offset, weight] : corners) {
            // Each corner splits into a lower corner weighted 1 - w and, only when w is non-zero,
            // an upper corner weighted w. An exact hit on stored points therefore yields one
            // corner with weight 1 and never reads past the last point.
            next.emplace_back(offset + b.lower * strides[level], weight * (1.0 - b.weight));
            if (b.weight != 0.0)
                next.emplace_back(offset + (b.lower + 1) * strides[level], weight * b.weight);
        }
        corners.swap(next);
    }

    const int dependents = set->getNumDepVars();
    results.resize(static_cast<std::size_t>(dependents));
    for (int d = 0; d < dependents; ++d) {
        const std::complex<double> *data = set->getDepData(d);
        double re = 0.0;
        double im = 0.0;
        // Real and imaginary parts are summed separately with the same weights, which add up to 1.
        for (const auto &[offset, weight] : corners) {
            re += weight * data[offset].real();
            im += weight * data[offset].imag();
        }
        results[static_cast<std::size_t>(d)] = InterpValue{{re, im}};
    }
    // Success clears any earlier error left in the handle.
    err.clear();
    return true;
}

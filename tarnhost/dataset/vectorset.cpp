/*
 * Stores a named grid of complex dependent data over nested independent levels. Each VectorSetNode
 * holds one level's values and a pointer to the node of the next lower level, which all its points
 * share. VectorSet owns the nodes and hands out the last-built one as the top node. The index
 * accessors return 0.0 or null instead of reading out of range.
 */
#include "host/datasetvectorset.h"

#include <cstring>

VectorSetNode::VectorSetNode(std::vector<double> values, const VectorSetNode *subNode)
    : m_values(std::move(values)), m_subNode(subNode)
{
}

int VectorSetNode::getNumPts() const
{
    return static_cast<int>(m_values.size());
}

double VectorSetNode::getIndepValue(int k) const
{
    return k >= 0 && k < getNumPts() ? m_values[static_cast<std::size_t>(k)] : 0.0;
}

const VectorSetNode *VectorSetNode::getSubNode(int k) const
{
    // Every point of a node shares the same subnode; an index outside the points, or a node with
    // no points, gives null.
    return k >= 0 && k < getNumPts() ? m_subNode : nullptr;
}

VectorSet::VectorSet(std::string name, std::vector<std::string> independentNames,
                     std::vector<std::vector<double>> levels, std::vector<std::string> dependentNames,
                     std::vector<std::vector<std::complex<double>>> dependents)
    : m_name(std::move(name)),
      m_indepNames(std::move(independentNames)),
      m_depNames(std::move(dependentNames)),
      m_deps(std::move(dependents))
{
    // Built from the frequency outwards, so that every node can point at the level below it.
    const VectorSetNode *below = nullptr;
    // levels[0] becomes the innermost node with no subnode and the last entry becomes the top
    // node, so getNumIndepVars equals levels.size() and independent index i matches levels[i].
    for (std::vector<double> &level : levels) {
        m_nodes.push_back(std::make_unique<VectorSetNode>(std::move(level), below));
        below = m_nodes.back().get();
    }
}

VectorSet::~VectorSet() = default;

const char *VectorSet::getName() const
{
    return m_name.c_str();
}

const VectorSetNode *VectorSet::getTopNode() const
{
    // The top node is the last one pushed; a set built with no levels has none.
    return m_nodes.empty() ? nullptr : m_nodes.back().get();
}

int VectorSet::getNumIndepVars() const
{
    return static_cast<int>(m_nodes.size());
}

const char *VectorSet::getIndepName(int i) const
{
    return i >= 0 && i < getNumIndepVars() ? m_indepNames[static_cast<std::size_t>(i)].c_str() : nullptr;
}

int VectorSet::getNumDepVars() const
{
    return static_cast<int>(m_depNames.size());
}

const char *VectorSet::getDepName(int d) const
{
    return d >= 0 && d < getNumDepVars() ? m_depNames[static_cast<std::size_t>(d)].c_str() : nullptr;
}

void VectorSet::getDepIndices(const char *name, std::vector<int> &indices) const
{
    if (!name)
        return;
    // Every dependent with exactly that name is appended, so duplicate names give several indices;
    // indices is not cleared first.
    for (std::size_t d = 0; d < m_depNames.size(); ++d) {
        if (m_depNames[d] == name)
            indices.push_back(static_cast<int>(d));
    }
}

const std::complex<double> *VectorSet::getDepData(int d) const
{
    return d >= 0 && d < getNumDepVars() ? m_deps[static_cast<std::size_t>(d)].data() : nullptr;
}

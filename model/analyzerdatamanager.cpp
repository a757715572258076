/*
 * Keeps the current analyzer state with a copy made at the last load or save, and reports the
 * state modified while the two compare unequal. Loading, closing and each successful save emit
 * reseted, with true only on close.
 */
#include "analyzerdatamanager.h"

#include "model/analyzerdata.h"

namespace brisel {

AnalyzerDataManager::AnalyzerDataManager(QObject *parent)
    : QObject(parent)
{
}

AnalyzerDataManager::~AnalyzerDataManager() = default;

bool AnalyzerDataManager::load(const QString &fileName)
{
    if (fileName.isEmpty())
        return false;
    auto loaded = std::make_unique<AnalyzerData>(fileName);
    if (!loaded->valid)
        return false;
    // The name first, so that views rebuilding on the signal see the new file.
    m_fileName = fileName;
    setState(loaded.release());
    return true;
}

void AnalyzerDataManager::setState(AnalyzerData *state)
{
    // Resetting the shared pointer to the object it already holds would give that object a second
    // owner, so this returns first.
    if (state == m_state.get())
        return;
    m_snapshot.reset();
    m_state.reset(state);
    // A null state leaves the manager empty without emitting reseted.
    if (m_state) {
        m_snapshot = std::make_unique<AnalyzerData>(*m_state);
        emit reseted(false);
    }
}

bool AnalyzerDataManager::close()
{
    m_snapshot.reset();
    m_state.reset();
    m_fileName.clear();
    emit reseted(true);
    return true;
}

bool AnalyzerDataManager::save()
{
    if (!m_state)
        return false;
    // A failed write keeps the old snapshot, so the state still counts as modified.
    const bool written = m_state->write(m_fileName);
    if (written)
        takeSnapshot();
    return written;
}

bool AnalyzerDataManager::saveAs(const QString &fileName)
{
    if (!m_state)
        return false;
    const bool written = m_state->write(fileName);
    if (written) {
        m_fileName = fileName;
        takeSnapshot();
    }
    return written;
}

void AnalyzerDataManager::takeSnapshot()
{
    m_snapshot.reset();
    if (m_state) {
        m_snapshot = std::make_unique<AnalyzerData>(*m_state);
        emit reseted(false);
    }
}

bool AnalyzerDataManager::isEmpty() const
{
    return !m_state;
}

bool AnalyzerDataManager::isValid() const
{
    return m_state && m_state->valid;
}

bool AnalyzerDataManager::isModified() const
{
    // With no state or no snapshot nothing counts as modified.
    return m_state && m_snapshot && *m_state != *m_snapshot;
}

} // namespace brisel

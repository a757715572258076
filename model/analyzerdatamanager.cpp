#include "analyzerdatamanager.h"

#include "model/analyzerdata.h"

namespace brisel {

AnalyzerDataManager::AnalyzerDataManager(QObject *parent)
    : QObject(parent)
{
}

AnalyzerDataManager::~AnalyzerDataManager()
{
    delete m_snapshot;
    delete m_state;
}

bool AnalyzerDataManager::load(const QString &fileName)
{
    if (fileName.isEmpty())
        return false;
    auto *loaded = new AnalyzerData(fileName);
    if (!loaded->valid) {
        delete loaded;
        return false;
    }
    // The name first, so that views rebuilding on the signal see the new file.
    m_fileName = fileName;
    setState(loaded);
    return true;
}

void AnalyzerDataManager::setState(AnalyzerData *state)
{
    if (state == m_state)
        return;
    delete m_snapshot;
    m_snapshot = nullptr;
    delete m_state;
    m_state = state;
    if (m_state) {
        m_snapshot = new AnalyzerData(*m_state);
        emit reseted(false);
    }
}

bool AnalyzerDataManager::close()
{
    delete m_snapshot;
    m_snapshot = nullptr;
    delete m_state;
    m_state = nullptr;
    m_fileName.clear();
    emit reseted(true);
    return true;
}

bool AnalyzerDataManager::save()
{
    if (!m_state)
        return false;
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
    delete m_snapshot;
    m_snapshot = nullptr;
    if (m_state) {
        m_snapshot = new AnalyzerData(*m_state);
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
    return m_state && m_snapshot && *m_state != *m_snapshot;
}

} // namespace brisel

#pragma once

#include "model/designtypes.h"

#include <QObject>
#include <QString>

#include <memory>

namespace brisel {

// Owns the analyzer's current state and a snapshot of it as last loaded or saved, and announces every
// change of state.
//
// The state is held by a shared pointer of which the manager keeps the only lasting reference: every
// load, setState and close drops it. Objects that work on the state across event-loop turns (the
// simulation runners) keep a WeakAnalyzerDataP from sharedState(), which empties when the state is
// replaced or closed, and lock it only for the length of one call.
class AnalyzerDataManager : public QObject
{
    Q_OBJECT

public:
    explicit AnalyzerDataManager(QObject *parent = nullptr);
    ~AnalyzerDataManager() override;

    bool load(const QString &fileName);
    // Takes ownership of state.
    void setState(AnalyzerData *state);
    bool close();
    bool save();
    bool saveAs(const QString &fileName);
    void takeSnapshot();

    bool isEmpty() const;
    bool isValid() const;
    bool isModified() const;

    AnalyzerData *state() const { return m_state.get(); }
    SharedAnalyzerDataP sharedState() const { return m_state; }
    QString fileName() const { return m_fileName; }

signals:
    void reseted(bool empty = false);

private:
    SharedAnalyzerDataP m_state;
    std::unique_ptr<AnalyzerData> m_snapshot;
    QString m_fileName;
};

} // namespace brisel

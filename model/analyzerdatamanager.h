#pragma once

#include <QObject>
#include <QString>

namespace brisel {

class AnalyzerData;

// Owns the analyzer's current state and a snapshot of it as last loaded or saved, and announces every
// change of state.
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

    AnalyzerData *state() const { return m_state; }
    QString fileName() const { return m_fileName; }

signals:
    void reseted(bool empty = false);

private:
    AnalyzerData *m_state = nullptr;
    AnalyzerData *m_snapshot = nullptr;
    QString m_fileName;
};

} // namespace brisel

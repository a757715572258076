#pragma once

#include <QList>
#include <QObject>
#include <QString>

namespace brisel {

// States of a runner; the status texts are indexed by them.
enum SimState {
    SimIdling = 0,
    SimRunning = 1,
    SimFinished = 2,
    SimError = 3,
};

// "Idling", "Running", "Finished", "Error".
const QStringList &simStateTexts();
QString simStateText(int state);

// A runner of one simulation in a batch. The controller starts it and waits for finished().
class SimBase : public QObject
{
    Q_OBJECT

public:
    explicit SimBase(QObject *parent = nullptr);
    ~SimBase() override;

    virtual bool hasChildSimulations() const;
    virtual QList<SimBase *> childSimulations() const;
    virtual bool suppressesStatusWriteBack() const;
    virtual int simulationKind() const;
    virtual bool start();
    virtual bool isRunning() const;
    virtual bool isFinished() const;
    virtual bool isSucceeded() const;
    virtual int state() const;
    virtual QString name() const;
    virtual void stop();
    virtual QString description() const;

    // How often runners poll the host for a running job, in milliseconds (2000 unless changed).
    static int pollInterval();
    static void setPollInterval(int milliseconds);

signals:
    void readyReadMessage(const QString &message);
    void readyStatusUpdate();
    void finished();
};

} // namespace brisel

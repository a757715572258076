#pragma once

#include <QList>
#include <QObject>
#include <QString>

namespace brisel {

class SimBase;

// One row of the status table: a runner's state and its three texts.
struct SimStatusRow
{
    int state = 0;
    QString name;
    QString status;
    QString description;
};

// Runs the runners of a batch strictly one after another and relays their status signals.
class SimController : public QObject
{
    Q_OBJECT

public:
    explicit SimController(QObject *parent = nullptr);
    ~SimController() override;

    void setSimulations(const QList<SimBase *> &simulations);
    void addSimulation(SimBase *simulation);
    QList<SimBase *> simulations() const;
    QList<SimBase *> leafSimulations() const;
    void start();
    bool isRunning() const;
    void stopAll();
    void clear();
    QList<SimStatusRow> statusTable() const;

signals:
    void started();
    void finished();
    void readyReadMessage(const QString &msg);
    void readyStatusUpdate();

private slots:
    void nextSim();

private:
    QList<SimBase *> m_simulations; // owned
    QList<SimBase *> m_queue;       // the first one is the one that runs
};

} // namespace brisel

#pragma once

#include "simbase.h"

#include <QTimer>

namespace brisel {

class AnalyzerData;
class ExtractionBase;

// What the signal-path and PDN runners share: one analysis of the current state, a test bench in the
// host, run as a one-entry circuit-simulation batch and polled until the host reports it over.
class SimCircuitRunner : public SimBase
{
    Q_OBJECT

public:
    SimCircuitRunner(AnalyzerData *analyzerData, const QString &name, QObject *parent = nullptr);
    ~SimCircuitRunner() override;

    bool hasChildSimulations() const override;
    QList<SimBase *> childSimulations() const override;
    bool start() override;
    bool isRunning() const override;
    bool isFinished() const override;
    bool isSucceeded() const override;
    int state() const override;
    QString name() const override;
    void stop() override;

    virtual QString testBenchName() const = 0;
    virtual bool createTestBench(bool regenerate) = 0;
    virtual bool runBatch();

    bool allFinished() const;
    bool allSucceeded() const;

public slots:
    void updateExtractionStatus();

protected slots:
    virtual void timer_cb() = 0;

protected:
    // The analysis record this runner works for, or null when there is none (any more).
    virtual ExtractionBase *extractionRecord() const = 0;

    AnalyzerData *analyzerData() const { return m_analyzerData; }
    void setState(int state) { m_state = state; }

    // Queues the test bench as a one-entry batch, starts it and starts polling it with timer_cb().
    bool startHostBatch();
    // A new poll timer, child of the runner, calling slot every poll interval.
    template<typename Runner>
    QTimer *startPollTimer(void (Runner::*slot)())
    {
        QTimer *timer = newPollTimer();
        connect(timer, &QTimer::timeout, static_cast<Runner *>(this), slot);
        return timer;
    }
    // Stops the timer whose timeout is being handled.
    void stopSendingTimer();
    // Records the outcome, writes it back to the analysis record and tells the controller.
    void finish(bool succeeded);

    // The parts every test bench is built from.
    bool ensureTestBenchDesign() const;
    QString layoutList() const;
    QString emLayoutName() const;

private:
    QTimer *newPollTimer();

    AnalyzerData *m_analyzerData;
    QString m_name;
    int m_state = SimIdling;
};

} // namespace brisel

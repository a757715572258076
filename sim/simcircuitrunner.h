#pragma once

#include "simbase.h"

#include "model/designtypes.h"

#include <QTimer>

#include <exception>

namespace brisel {

class ExtractionBase;

// What the signal-path and PDN runners share: one analysis of the current state, a test bench in the
// host, run as a one-entry circuit-simulation batch and polled until the host reports it over.
//
// A runner keeps a weak pointer to the analyzer state: when the analyzer replaces or closes the state
// while the batch runs, the next poll stops polling and ends the runner in Error. Every entry point holds
// the state for its own length, since a host command may run the event loop.
class SimCircuitRunner : public SimBase
{
    Q_OBJECT

public:
    SimCircuitRunner(const SharedAnalyzerDataP &analyzerData, const QString &name, QObject *parent = nullptr);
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

    // The analyzer state, or null once it has been replaced or closed.
    SharedAnalyzerDataP analyzerData() const { return m_analyzerData.lock(); }
    // The library of the design's cell, which every test-bench and layout name starts with; a null string
    // when the state is gone or holds no design (a state file need not have one).
    QString designLibrary() const;
    // True when names can be built from the design; otherwise writes the debug line that says why.
    bool checkDesign() const;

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
    // One poll of the circuit batch: while the host runs it, a status update and false; once it is over,
    // the poll timer stopped and true.
    bool circuitBatchOver();
    // Records the outcome, writes it back to the analysis record and tells the controller.
    void finish(bool succeeded);

    // Runs one poll of the host. The event loop calls it, so nothing may be thrown back: an exception, like
    // a state that has gone away, stops the polling and ends the runner in Error.
    template<typename Poll>
    void guardedPoll(Poll poll)
    {
        try {
            const SharedAnalyzerDataP keep = analyzerData();
            if (!keep) {
                endWithoutState();
                return;
            }
            poll();
        } catch (const std::exception &e) {
            failOnException(e.what());
        } catch (...) {
            failOnException(nullptr);
        }
    }

    // The parts every test bench is built from.
    bool ensureTestBenchDesign() const;
    QString layoutList() const;
    QString emLayoutName() const;

private:
    QTimer *newPollTimer();
    void stopPolling();
    void endWithoutState();
    bool startRun();
    // After an exception: no more polls, one error line, and the runner ends in Error unless it has ended.
    void failOnException(const char *reason);

    WeakAnalyzerDataP m_analyzerData;
    QString m_name;
    int m_state = SimIdling;
};

} // namespace brisel

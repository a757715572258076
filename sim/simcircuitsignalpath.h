#pragma once

#include "simcircuitrunner.h"

#include "model/designtypes.h"

namespace brisel {

// Runs one signal-path analysis: its test bench is simulated as a one-entry batch in the host.
class SimCircuitSignalPath : public SimCircuitRunner
{
    Q_OBJECT

public:
    SimCircuitSignalPath(const SharedAnalyzerDataP &analyzerData, const QString &name, QObject *parent = nullptr);
    ~SimCircuitSignalPath() override;

    QString description() const override;

    QString testBenchName() const override;
    SharedSignalPathExtP findExtraction() const;
    bool createTestBench(bool regenerate) override;

protected slots:
    void timer_cb() override;

protected:
    ExtractionBase *extractionRecord() const override;
};

} // namespace brisel

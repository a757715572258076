#pragma once

#include "simcircuitrunner.h"

#include "model/designtypes.h"

namespace brisel {

// Runs one PDN analysis: the circuit batch, then, when the analysis asks for the current distribution,
// the weighted-solution stage (excitation file from the circuit dataset, EM simulator in VI mode).
class SimCircuitPdn : public SimCircuitRunner
{
    Q_OBJECT

public:
    SimCircuitPdn(const SharedAnalyzerDataP &analyzerData, const QString &name, QObject *parent = nullptr);
    ~SimCircuitPdn() override;

    QString description() const override;

    QString testBenchName() const override;
    SharedPdnExtP findExtraction() const;
    bool createTestBench(bool regenerate) override;
    bool runBatch() override;
    QStringList pinVoltageProbes() const;
    bool ds2Xml(const QString &directory);

protected slots:
    void timer_cb() override;
    void calcWeightedSolution_timer_cb();

protected:
    ExtractionBase *extractionRecord() const override;

private:
    // Starts the weighted-solution stage; false when a step before the VI-mode poll failed.
    bool startWeightedSolution();

    bool m_calculateCurrent = false;
};

} // namespace brisel

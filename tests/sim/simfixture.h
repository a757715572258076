#pragma once

#include "tarnhost/lang/value.h"

#include <QStringList>

#include <memory>

namespace brisel {
class AnalyzerData;
}

// The library registered with the in-process stand-in host, and an analyzer state over a small board
// (library "brdlib", cell "board", an EM model instance "board_em1" of cell "board_em" with two ports).
class SimFixture
{
public:
    SimFixture();
    ~SimFixture();

    brisel::AnalyzerData *data() const { return m_data.get(); }
    void addSignalPath(const QString &name);
    void addPdn(const QString &name, bool calcCurrent);

    // Collects the Qt debug lines from now on.
    void captureDebugLines();
    QStringList debugLines() const;

private:
    std::unique_ptr<brisel::AnalyzerData> m_data;
};

// Commonly used values.
tarnhost::Value yes();
tarnhost::Value no();

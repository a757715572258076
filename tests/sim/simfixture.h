#pragma once

#include "model/designtypes.h"
#include "tarnhost/lang/value.h"

#include <QStringList>

#include <memory>

// The library registered with the in-process stand-in host, and an analyzer state over a small board
// (library "brdlib", cell "board", an EM model instance "board_em1" of cell "board_em" with two ports).
class SimFixture
{
public:
    SimFixture();
    ~SimFixture();

    // Held as the analyzer's data manager holds it, so that runners can keep a weak pointer.
    const brisel::SharedAnalyzerDataP &data() const { return m_data; }
    void addSignalPath(const QString &name);
    void addPdn(const QString &name, bool calcCurrent);

    // Collects the Qt debug lines from now on.
    void captureDebugLines();
    QStringList debugLines() const;

private:
    brisel::SharedAnalyzerDataP m_data;
};

// Commonly used values.
tarnhost::Value yes();
tarnhost::Value no();

/*
 * Declares the analyzer state that the manager loads, saves and snapshots: built empty, from a
 * state file, or as a copy, compared by value and never assigned.
 */
#pragma once

#include "model/designtypes.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace brisel {

// The analyzer's state: a copy of the design and the user's extractions, with the state file's reader
// and writer.
class AnalyzerData
{
public:
    AnalyzerData() = default;
    explicit AnalyzerData(const QString &fileName);
    AnalyzerData(const AnalyzerData &other);
    AnalyzerData &operator=(const AnalyzerData &other) = delete;
    ~AnalyzerData();

    bool read(const QString &fileName);
    bool write(const QString &fileName) const;

    QStringList extractionNames() const;
    QString uniqueExtractionName(const QString &base) const;
    void removePdnExts(const QStringList &names);
    void removeSignalPathExts(const QStringList &names);
    QString emCellName() const;
    QString lcvName(const QString &viewName) const;

    // The manager's isModified compares the current state with its snapshot through this.
    bool operator==(const AnalyzerData &other) const;
    bool operator!=(const AnalyzerData &other) const { return !(*this == other); }

    SharedDesignP design;
    QList<SharedSignalPathExtP> signalPathExts;
    QList<SharedPdnExtP> pdnExts;
    QString extraText1;
    QString extraText2;
    // The manager refuses a state loaded from a file while this is false.
    bool valid = false;
};

} // namespace brisel

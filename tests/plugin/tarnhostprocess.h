#pragma once

#include <QString>
#include <QStringList>

// Runs the tarnhost program with the plug-in and collects what it printed.
struct TarnhostRun
{
    int exitCode = -1;
    QStringList out;   // standard output lines
    QStringList err;   // standard error lines
};

TarnhostRun runTarnhost(const QStringList &options, const QString &expression);
TarnhostRun runTarnhostScript(const QStringList &options, const QString &script);

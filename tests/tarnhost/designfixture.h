#pragma once

#include "tarnhost/lang/value.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

QT_BEGIN_NAMESPACE
class QTemporaryDir;
QT_END_NAMESPACE

namespace tarnhost {
class DesignCommands;
class DesignSession;
class Workspace;
}

// A workspace in a temporary folder holding the small board as "tests:small:layout", the current
// design, with its session and the design commands installed; the host's error lines are collected
// instead of printed. One per test function: everything goes with it.
class DesignFixture
{
public:
    DesignFixture();
    ~DesignFixture();

    bool isReady() const { return m_ready; }
    QString directory() const;
    tarnhost::Workspace &workspace() const { return *m_workspace; }
    tarnhost::DesignSession &session() const { return *m_session; }
    QStringList &errors() { return m_errors; }
    // Takes the workspace's answers back, as a host without a workspace has none.
    void removeCommands();

    // Evaluates a command text as the plug-in does.
    static tarnhost::Value send(const QByteArray &text);

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<tarnhost::Workspace> m_workspace;
    std::unique_ptr<tarnhost::DesignSession> m_session;
    std::unique_ptr<tarnhost::DesignCommands> m_commands;
    QStringList m_errors;
    bool m_ready = false;
};

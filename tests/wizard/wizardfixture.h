#pragma once

#include "tarnhost/commands/hostcommands.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include "model/designtypes.h"

namespace brisel {
class EMSetupWizard;
}

// One net of a fixture design: its pins are ports of the layout view or pins of the component U1.
struct FixtureNet
{
    QString name;
    QString type = QStringLiteral("Signal");
    bool enabled = true;
    int viewPins = 1;
    int componentPins = 0;
};

// The design "demo:board:layout" as the host writes it into a setup file: a schematic and a layout view,
// the layout's nets, its ports as a pins list and, when a net has component pins, the component U1.
QByteArray setupFileText(const QList<FixtureNet> &nets);

// nets named prefix1 to prefixN, each with one port.
QList<FixtureNet> numberedNets(const QString &prefix, int count);

// A host call as the host parsed it, in the language's own syntax: Brisel_highlightNets("d", NULL, list("a")).
QString callText(const tarnhost::CommandCall &call);
// Every logged call of function, as callText.
QStringList callTexts(const QString &function);
// Every logged call, as callText.
QStringList allCallTexts();

class BoxAnswerer;

// After a test's windows are gone: every box was expected and answered, no wait cursor or window is left.
void verifyLeftClean(std::unique_ptr<BoxAnswerer> boxes);

// The windows left besides the host's main window, shown or without a parent, by class and object name.
QStringList strayWindows();

// The library registered with the in-process host, whose answers the fixture scripts: the current design
// "demo:board:layout" and a setup file of the fixture's design written on request.
class WizardHost
{
public:
    WizardHost();
    ~WizardHost();

    static QString designName() { return QStringLiteral("demo:board:layout"); }

    // The design the host writes when asked; every request writes a new file and answers its path.
    void setDesign(const QList<FixtureNet> &nets);
    // What the host does when asked for a setup file: write it, answer no path, or write a broken file.
    enum class SetupFile { Written, NoPath, Unreadable };
    void setSetupFile(SetupFile mode) { m_mode = mode; }
    // Called while the host is writing the setup file.
    void setWriteObserver(std::function<void()> observer) { m_observer = std::move(observer); }
    // Rewrites the last written file, as the host does after a rename or a reset.
    void rewriteSetupFile(const QList<FixtureNet> &nets);
    QString lastSetupFile() const { return m_lastPath; }
    int setupFilesWritten() const { return m_written; }

    // The fixture design as the library reads it from a setup file.
    brisel::SharedDesignP readDesign(const QList<FixtureNet> &nets);

    // Opens the wizard through the vocabulary, as the host's menu does.
    brisel::EMSetupWizard *openWizard();
    // The wizard under the host's main window, if any.
    brisel::EMSetupWizard *wizard() const;
    // Deletes the wizard, so that the next open makes a new one.
    void closeWizard();

private:
    QTemporaryDir m_dir;
    QList<FixtureNet> m_nets;
    SetupFile m_mode = SetupFile::Written;
    std::function<void()> m_observer;
    QString m_lastPath;
    int m_written = 0;
};

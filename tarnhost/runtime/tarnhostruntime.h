#pragma once

#include "tarnhost/lang/value.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class PluginManagerInterface;
class TarnInterface;

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace tarnhost {

class Interpreter;
class RuntimePrivate;

// A host function callable from the language. Setting *error fails the whole evaluation
// with that reason (one error line, NULL result).
using Function = std::function<Value(const QList<Value> &arguments, QString *error)>;

// The process's host: the interpreter, the TARN interface and plug-in manager handed to plug-ins,
// and the loaded plug-in. One per process.
class Runtime
{
public:
    static Runtime &instance();

    TarnInterface *tarnInterface();
    PluginManagerInterface *pluginManager();
    Interpreter &interpreter();

    // Evaluates a script or a single expression. Errors go to the error sink as one line each
    // and give NULL. sourceName names the text in error lines.
    Value evaluate(const QString &text, const QString &sourceName = QString());
    Value evaluate(const QByteArray &text, const QString &sourceName = QString());
    // Like evaluate; false when the text failed (did not parse or raised an error).
    bool run(const QByteArray &text, const QString &sourceName, Value *result = nullptr);

    // dlopen()s a plug-in, checks both exports, calls GetLibraryVersion and RegisterLibraryContents.
    bool loadPlugin(const QString &path, QString *error = nullptr);
    // Calls RegisterLibraryContents of the loaded plug-in again; false when none is loaded.
    bool registerPlugin();
    // For plug-ins linked into the process: their registration function, used by registerPlugin().
    void setRegistrationFunction(void (*registerLibraryContents)(PluginManagerInterface *));
    int pluginLibraryVersion() const; // GetLibraryVersion() of the loaded plug-in, or -1

    // Registration behaviour, so that a plug-in's handling of a refusing host can be exercised.
    void setInterfaceVersion(int version);   // default 1500
    int interfaceVersion() const;
    void setProvideInterface(bool provide);  // false: getInterface("TARN") answers null
    void setAcceptVocabulary(bool accept);   // false: registerVocabulary answers false
    void refuseInterfaceOnce();              // only the next "TARN" look-up answers null
    void refuseVocabularyOnce();             // only the next vocabulary registration is refused

    QStringList registeredInterfaces() const;        // names given to registerInterface, in order
    void *registeredInterface(const QString &name) const;
    QStringList registeredVocabularies() const;      // vocabulary names accepted, in order
    QStringList reportedErrors() const;              // texts given to reportError, in order
    bool hasFunction(const QString &name) const;     // built-in, host or vocabulary function
    bool hasConstant(const QString &name) const;     // vocabulary constant

    // Host functions callable from the language (replaces one of the same name).
    void defineFunction(const QString &name, Function function);

    // Where error lines go; by default standard error. A null sink restores that.
    void setErrorSink(std::function<void(const QString &line)> sink);
    void reportError(const QString &line);

    // Where print() and the program's results go; by default standard output.
    void setOutputSink(std::function<void(const QString &text)> sink);
    void writeOutput(const QString &text);

    // The text of the innermost evaluation that came through the TARN interface, or empty.
    QString currentCommandText() const;

    QWidget *mainWindow();            // the host's main window, created on first use (null without a QApplication)
    void destroyMainWindow();         // with every plug-in window under it, before the application goes
    Value windowValue(QWidget *widget); // a window instance whose record's third word is widget

    // Runs the event loop for ms milliseconds.
    void processEvents(int ms);

    Runtime(const Runtime &) = delete;
    Runtime &operator=(const Runtime &) = delete;

private:
    Runtime();
    ~Runtime();
    std::unique_ptr<RuntimePrivate> d;
    friend class RuntimePrivate;
    friend RuntimePrivate *runtimePrivate();
    friend class HostTarnInterface;
    friend class HostPluginManager;
};

} // namespace tarnhost

/*
 * Runs TARN text for the host and brokers between the interpreter and loaded plug-ins. Runtime is
 * a process-wide singleton whose state lives in RuntimePrivate. Its constructor defines the
 * built-ins that scripts use to print, wait, copy files and drive the event loop. Loading a
 * plug-in opens the library, records its version and calls its registration function with the
 * plug-in manager, through which the plug-in fetches the TARN interface. References crossing that
 * boundary follow handOut for values given to plug-ins, created for values they make and takeOver
 * for values they return.
 */
#include "tarnhostruntime.h"

#include "runtimeprivate.h"
#include "tarnhost/lang/valueobject.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>
#include <dlfcn.h>

namespace tarnhost {

TarnValue *RuntimePrivate::handOut(const Value &value)
{
    ValueObject *object = ValueObject::objectOf(value);
    if (!object)
        return nullptr;
    // A copy is handed out, so the pointer is never one of a list's items, and releasing it cannot
    // free a borrowed item.
    ValueObject *copy = object->shallowCopy();
    handedOut.insert(copy);
    return copy;
}

bool RuntimePrivate::release(TarnValue *value)
{
    // Borrowed items, NULL and values we never handed out are not the caller's to free.
    if (!value || !handedOut.remove(value))
        return false;
    ValueObject::from(value)->deref();
    return true;
}

Value RuntimePrivate::takeOver(TarnValue *value)
{
    if (!value || value == ValueObject::nullObject())
        return Value();
    // A pointer from created or handOut brings its reference along and leaves its set, so it is
    // adopted only once. Any other pointer, such as a borrowed list item, gets a new reference.
    if (unowned.remove(value) || handedOut.remove(value))
        return Value::adopt(value);
    return Value::borrow(value);
}

TarnValue *RuntimePrivate::created(const Value &value)
{
    ValueObject *object = ValueObject::objectOf(value);
    // The extra reference belongs to the creator until takeOver adopts it.
    object->ref();
    unowned.insert(object);
    return object;
}

Value RuntimePrivate::argument(int index, bool *exists) const
{
    const QList<Value> *frame = currentFrame();
    *exists = frame && index >= 0 && index < frame->size();
    return *exists ? frame->at(index) : Value();
}

bool RuntimePrivate::run(const QByteArray &text, const QString &source, Value *result)
{
    QString error;
    if (interpreter.run(text, source, result, &error))
        return true;
    q->reportError(QStringLiteral("tarnhost: ") + error);
    return false;
}

Runtime &Runtime::instance()
{
    // Never destroyed: plug-ins and values may be used until the process ends.
    static Runtime *const runtime = new Runtime;
    return *runtime;
}

static QString joinedLiterals(const QList<Value> &arguments)
{
    QStringList parts;
    for (const Value &argument : arguments)
        parts += argument.isString() ? argument.toString() : argument.literal();
    return parts.join(u' ');
}

Runtime::Runtime() : d(std::make_unique<RuntimePrivate>(this))
{
    Interpreter &lang = d->interpreter;
    lang.defineFunction("print", [this](const QList<Value> &arguments, QString *) {
        QStringList parts;
        for (const Value &argument : arguments)
            parts += argument.literal();
        writeOutput(parts.join(u' ') + u'\n');
        return Value();
    });
    lang.defineFunction("tarnhost_message", [this](const QList<Value> &arguments, QString *) {
        writeOutput(joinedLiterals(arguments) + u'\n');
        return Value();
    });
    lang.defineFunction("tarnhost_mainWindow", [this](const QList<Value> &, QString *error) {
        QWidget *window = mainWindow();
        if (!window)
            *error = QStringLiteral("no GUI application");
        return windowValue(window);
    });
    lang.defineFunction("tarnhost_processEvents", [this](const QList<Value> &arguments, QString *error) {
        if (arguments.size() > 1 || (arguments.size() == 1 && !arguments.first().isNumber())) {
            *error = QStringLiteral("expects a number of milliseconds");
            return Value();
        }
        // With no argument, or 0, pending events are processed once; a positive value runs the
        // event loop for that many milliseconds.
        processEvents(arguments.isEmpty() ? 0 : int(arguments.first().toInt()));
        return Value();
    });
    // tarnhost_copyFile(from, to): a copy that replaces what is at to, so that a script can hand the plug-in a
    // file that the plug-in deletes after reading, as it does a design setup file.
    lang.defineFunction("tarnhost_copyFile", [](const QList<Value> &arguments, QString *error) {
        if (arguments.size() != 2 || !arguments.at(0).isString() || !arguments.at(1).isString()) {
            *error = QStringLiteral("expects two file names");
            return Value();
        }
        const QString from = arguments.at(0).toString();
        const QString to = arguments.at(1).toString();
        // Copying a file onto itself would first remove it, so that case succeeds at once. The
        // existence check keeps two missing files, whose canonical paths are both empty, from
        // counting as the same file.
        if (QFileInfo(from).canonicalFilePath() == QFileInfo(to).canonicalFilePath() && QFileInfo::exists(to))
            return Value::boolean(true);
        QFile::remove(to);
        return Value::boolean(QFile::copy(from, to));
    });
    // tarnhost_waitFor(text, ms): runs the event loop until the text evaluates to a true value.
    lang.defineFunction("tarnhost_waitFor", [this](const QList<Value> &arguments, QString *error) {
        if (arguments.size() != 2 || !arguments.at(0).isString() || !arguments.at(1).isNumber()) {
            *error = QStringLiteral("expects a text and a number of milliseconds");
            return Value();
        }
        const QByteArray text = arguments.at(0).toBytes();
        const qint64 limit = arguments.at(1).toInt();
        QElapsedTimer clock;
        clock.start();
        while (true) {
            Value result;
            // An evaluation error ends the wait with false.
            if (!d->run(text, QStringLiteral("<waitFor>"), &result))
                return Value::boolean(false);
            if (result.toBool())
                return Value::boolean(true);
            // The text is evaluated before the clock is checked, so a limit of 0 still tries once;
            // between tries, events run for 10 ms.
            if (clock.elapsed() >= limit)
                return Value::boolean(false);
            processEvents(10);
        }
    });
    lang.defineFunction("tarnhost_registeredInterfaces", [this](const QList<Value> &, QString *) {
        QList<Value> names;
        for (const QString &name : registeredInterfaces())
            names += Value::string(name);
        return Value::list(names);
    });
    lang.defineFunction("tarnhost_reportedErrors", [this](const QList<Value> &, QString *) {
        QList<Value> texts;
        for (const QString &text : std::as_const(d->reportedErrors))
            texts += Value::string(text);
        return Value::list(texts);
    });
    lang.defineFunction("tarnhost_register", [this](const QList<Value> &, QString *error) {
        // Calls the stored registration function again, so refusal settings changed since loading
        // apply to this new call.
        if (!registerPlugin())
            *error = QStringLiteral("no plug-in loaded");
        return Value();
    });
}

Runtime::~Runtime() = default;

TarnInterface *Runtime::tarnInterface()
{
    return &d->tarn;
}

PluginManagerInterface *Runtime::pluginManager()
{
    return &d->manager;
}

Interpreter &Runtime::interpreter()
{
    return d->interpreter;
}

Value Runtime::evaluate(const QString &text, const QString &sourceName)
{
    return evaluate(text.toUtf8(), sourceName);
}

Value Runtime::evaluate(const QByteArray &text, const QString &sourceName)
{
    Value result;
    d->run(text, sourceName, &result);
    return result;
}

bool Runtime::run(const QByteArray &text, const QString &sourceName, Value *result)
{
    return d->run(text, sourceName, result);
}

bool Runtime::loadPlugin(const QString &path, QString *error)
{
    const auto fail = [&](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    // RTLD_NOW resolves every symbol immediately, so a library with unresolved symbols fails here
    // rather than on first use. RTLD_LOCAL keeps its symbols from resolving libraries loaded
    // later.
    void *handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return fail(QString::fromLocal8Bit(dlerror()));
    auto version = reinterpret_cast<GetLibraryVersionFunction>(dlsym(handle, "GetLibraryVersion"));
    auto registration = reinterpret_cast<RegisterLibraryContentsFunction>(dlsym(handle, "RegisterLibraryContents"));
    if (!version || !registration) {
        dlclose(handle);
        return fail(QStringLiteral("%1: missing GetLibraryVersion or RegisterLibraryContents").arg(path));
    }
    // Only the latest plug-in's handle, version and registration function are kept.
    d->pluginHandle = handle; // stays loaded: its vocabulary and windows live as long as the process
    d->pluginVersion = version();
    d->registerFunction = registration;
    // Registration happens during loading, so any vocabulary the plug-in registers exists before
    // scripts run.
    registerPlugin();
    return true;
}

bool Runtime::registerPlugin()
{
    if (!d->registerFunction)
        return false;
    d->registerFunction(&d->manager);
    return true;
}

void Runtime::setRegistrationFunction(void (*registerLibraryContents)(PluginManagerInterface *))
{
    d->registerFunction = registerLibraryContents;
}

int Runtime::pluginLibraryVersion() const
{
    return d->pluginVersion;
}

void Runtime::setInterfaceVersion(int version)
{
    d->interfaceVersion = version;
}

int Runtime::interfaceVersion() const
{
    return d->interfaceVersion;
}

void Runtime::setProvideInterface(bool provide)
{
    d->provideInterface = provide;
    // Setting the switch explicitly cancels a pending one-time refusal.
    d->refuseInterfaceNext = false;
}

void Runtime::setAcceptVocabulary(bool accept)
{
    d->acceptVocabulary = accept;
    d->refuseVocabularyNext = false;
}

void Runtime::refuseInterfaceOnce()
{
    d->refuseInterfaceNext = true;
}

void Runtime::refuseVocabularyOnce()
{
    d->refuseVocabularyNext = true;
}

QStringList Runtime::registeredInterfaces() const
{
    QStringList names;
    for (const auto &entry : d->interfaces)
        names += entry.first;
    return names;
}

void *Runtime::registeredInterface(const QString &name) const
{
    // The search runs from the end, so the latest registration of a name wins.
    for (auto it = d->interfaces.crbegin(); it != d->interfaces.crend(); ++it) {
        if (it->first == name)
            return it->second;
    }
    return nullptr;
}

QStringList Runtime::registeredVocabularies() const
{
    return d->vocabularies;
}

QStringList Runtime::reportedErrors() const
{
    return d->reportedErrors;
}

bool Runtime::hasFunction(const QString &name) const
{
    // Names are converted to Latin-1 for the interpreter, as in defineFunction.
    return d->interpreter.hasFunction(name.toLatin1());
}

bool Runtime::hasConstant(const QString &name) const
{
    return d->interpreter.hasConstant(name.toLatin1());
}

void Runtime::defineFunction(const QString &name, Function function)
{
    d->interpreter.defineFunction(name.toLatin1(), std::move(function));
}

void Runtime::setErrorSink(std::function<void(const QString &)> sink)
{
    d->errorSink = std::move(sink);
}

void Runtime::reportError(const QString &line)
{
    if (d->errorSink) {
        d->errorSink(line);
        return;
    }
    // One line per error, even when the reason quotes a text with newlines.
    QByteArray text = line.toUtf8();
    // For example, a reason containing a newline is written with a literal backslash-n in its
    // place, keeping it on one line.
    text.replace('\n', "\\n");
    std::fprintf(stderr, "%s\n", text.constData());
    std::fflush(stderr);
}

void Runtime::setOutputSink(std::function<void(const QString &)> sink)
{
    d->outputSink = std::move(sink);
}

void Runtime::writeOutput(const QString &text)
{
    if (d->outputSink) {
        d->outputSink(text);
        return;
    }
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    // Output is flushed on each call, so it interleaves with the flushed error lines in the order
    // written.
    std::fflush(stdout);
}

QString Runtime::currentCommandText() const
{
    return d->commandTexts.isEmpty() ? QString() : QString::fromUtf8(d->commandTexts.last());
}

QWidget *Runtime::mainWindow()
{
    // The window is created lazily, and only under a QApplication rather than a plain core
    // application. The QPointer clears when the window is deleted, so the next call makes a new
    // one.
    if (!d->mainWindow && qobject_cast<QApplication *>(QCoreApplication::instance())) {
        auto *window = new QMainWindow;
        window->setObjectName(QStringLiteral("tarnhost_mainWindow"));
        window->setWindowTitle(QStringLiteral("tarnhost"));
        window->resize(800, 600);
        d->mainWindow = window;
    }
    return d->mainWindow;
}

void Runtime::destroyMainWindow()
{
    // Deleting the window also nulls the QPointer; with no window this does nothing.
    delete d->mainWindow.data();
}

Value Runtime::windowValue(QWidget *widget)
{
    return Value::window(widget);
}

void Runtime::processEvents(int ms)
{
    if (!QCoreApplication::instance())
        return;
    if (ms <= 0) {
        QCoreApplication::processEvents();
        return;
    }
    QEventLoop loop;
    // The timer quits the nested loop after ms milliseconds, and events keep being processed in
    // the meantime.
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace tarnhost

namespace tarnhost {

// Gives the tval_ and trun_ functions the singleton's private state.
RuntimePrivate *runtimePrivate()
{
    return Runtime::instance().d.get();
}

} // namespace tarnhost

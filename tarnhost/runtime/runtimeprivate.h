#pragma once

#include "tarnhost/lang/interpreter.h"
#include "tarnhost/lang/value.h"
#include "tarnhost/runtime/hostpluginmanager.h"
#include "tarnhost/runtime/hosttarninterface.h"
#include "tarnhost/runtime/tarnhostruntime.h"

#include <QByteArrayList>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QWidget>

namespace tarnhost {

// The runtime's state, shared by the TARN interface, the plug-in manager and the tval_/trun_ functions.
class RuntimePrivate
{
public:
    explicit RuntimePrivate(Runtime *runtime) : q(runtime), tarn(this), manager(this) {}

    // A new reference for a caller outside: a fresh object (never one of the items of a list), so that
    // releasing it can be told apart from releasing a borrowed item.
    TarnValue *handOut(const Value &value);
    bool release(TarnValue *value);
    // Takes over a value a plug-in passes back (a handler result, a list item): its creation or hand-out
    // reference when it has one, else a reference of its own.
    Value takeOver(TarnValue *value);
    TarnValue *created(const Value &value); // a value made by tval_create_*, owned by its creator

    const QList<Value> *currentFrame() const { return frames.isEmpty() ? nullptr : &frames.last(); }
    Value argument(int index, bool *exists) const;

    bool run(const QByteArray &text, const QString &source, Value *result);

    Runtime *q;
    Interpreter interpreter;
    HostTarnInterface tarn;
    HostPluginManager manager;

    QList<QList<Value>> frames;
    QSet<TarnValue *> handedOut;
    QSet<TarnValue *> unowned;
    QByteArrayList commandTexts;

    void *pluginHandle = nullptr;
    void (*registerFunction)(PluginManagerInterface *) = nullptr;
    int pluginVersion = -1;

    int interfaceVersion = 1500;
    bool provideInterface = true;
    bool acceptVocabulary = true;
    bool refuseInterfaceNext = false;
    bool refuseVocabularyNext = false;

    QList<QPair<QString, void *>> interfaces;
    QStringList vocabularies;
    QStringList reportedErrors;

    std::function<void(const QString &)> errorSink;
    std::function<void(const QString &)> outputSink;

    QPointer<QWidget> mainWindow;
};

} // namespace tarnhost

#pragma once

#include <QList>
#include <QString>

QT_BEGIN_NAMESPACE
class QObject;
class QWidget;
QT_END_NAMESPACE

namespace tarnhost {

// Finds an object by a path of names: "window/child/grandchild". The first segment names a top-level
// window, each further one is searched depth-first among the previous object's descendants. A segment
// matches by object name, else by class name, else by the text of a button or action (mnemonic
// ignored); "name[n]" takes the n-th match, counted from 0.
class WidgetPath
{
public:
    // The object, or null with the reason in *error.
    static QObject *find(const QString &path, QString *error = nullptr);

    // Windows in the order a path's first segment searches them: the active modal widget, the active
    // window, the other visible windows, then hidden ones.
    static QList<QWidget *> windows();

    // The name a path uses for the object: its object name, else its class name.
    static QString segmentName(const QObject *object);

    // A button's or action's text as shown, without the mnemonic marker ("&Save" -> "Save").
    static QString withoutMnemonic(const QString &text);
};

} // namespace tarnhost

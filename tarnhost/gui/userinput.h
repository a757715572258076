#pragma once

#include <QPoint>
#include <QString>
#include <Qt>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace tarnhost {

// Synthetic mouse and keyboard input, delivered through the application as a person's would be: a
// click is a press and a release, a key press first offers the window's shortcuts its chance.
class UserInput
{
public:
    // Press and release of the left button at pos (the widget's centre when pos is null).
    // False when the widget is disabled and so takes no mouse input.
    static bool click(QWidget *widget, QPoint pos = QPoint());

    // Activates the widget's window and gives the widget the keyboard focus; answers the widget
    // that now receives the keys (a focus proxy, or the widget itself).
    static QWidget *focus(QWidget *widget);

    // One key with modifiers, pressed and released.
    static void pressKey(QWidget *receiver, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Every character of text as one key press and release.
    static void typeText(QWidget *receiver, const QString &text);

    // A key by name: "Return", "Escape", "Delete", "Tab", "Backspace", "Up", "Down", "Left", "Right",
    // "Home", "End", "PageUp", "PageDown", "Space", "F2", a single character, with "Ctrl+", "Shift+",
    // "Alt+" in front. False when the name is unknown.
    static bool keyFromName(const QString &name, Qt::Key *key, Qt::KeyboardModifiers *modifiers);
};

} // namespace tarnhost

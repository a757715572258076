/*
 * Synthesises mouse and keyboard input and delivers it with QApplication::sendEvent. Each key goes
 * first through QtGui's shortcut-override hook with a fresh time stamp. Only when neither a
 * shortcut nor a closing pop-up consumed it are the press and release sent, after which held
 * modifiers are cleared. A click is a left press and release at a point chosen as a person would
 * choose it. typeText turns each character into a key with matching text, and keyFromName parses
 * names such as "Ctrl+Shift+Tab". QPointer guards end a sequence when a handler deletes its
 * receiver.
 */
#include "userinput.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPointer>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

#include <array>
#include <utility>

QT_BEGIN_NAMESPACE
// QtGui's hook for synthetic key input (the one QtTest uses): lets the shortcut map see the key first.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject *o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString &text = QString(), bool autorep = false,
                                               ushort count = 1);
QT_END_NAMESPACE

namespace tarnhost {

namespace {

// Each synthetic press gets a later time stamp, as real input has.
ulong nextTimestamp()
{
    // Shared by all keys and clicks and grows by 10 per call, so an event pair at 10 and 11 is
    // always followed by one starting at 20.
    static ulong timestamp = 0;
    return timestamp += 10;
}

QString keyText(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // With Ctrl, Alt or Meta held a key produces no text, so Ctrl+A types no "a" into an editor.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return QString();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QStringLiteral("\r");
    case Qt::Key_Tab:
        return QStringLiteral("\t");
    case Qt::Key_Backspace:
        return QStringLiteral("\b");
    case Qt::Key_Escape:
        return QStringLiteral("\x1b");
    case Qt::Key_Delete:
        return QStringLiteral("\x7f");
    default:
        break;
    }
    // For printable ASCII, Qt's key codes equal the upper-case character, so Key_A gives "a", or
    // "A" when Shift is held.
    if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde) {
        const QChar c = QChar(char16_t(key));
        return (modifiers & Qt::ShiftModifier) ? QString(c) : QString(c.toLower());
    }
    // Arrows, function keys and other keys carry no text.
    return QString();
}

// The hook above also sets the application's idea of the held modifiers; with a real keyboard they
// are let go again. Left held, a later selection in a view would extend or toggle instead of select.
void releaseModifiers(QWidget *receiver, Qt::KeyboardModifiers modifiers)
{
    // Acts only when the key had modifiers and the application still reports some as held.
    if (modifiers != Qt::NoModifier && QGuiApplication::keyboardModifiers() != Qt::NoModifier)
        qt_sendShortcutOverrideEvent(receiver, nextTimestamp(), Qt::Key_Control, Qt::NoModifier);
}

void sendKey(QWidget *receiver, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    QPointer<QWidget> guard(receiver);
    // Remembered so that a pop-up which closes while the override is offered counts as having
    // taken the key.
    const bool wasVisible = receiver->isVisible();
    const ulong timestamp = nextTimestamp();
    // A shortcut that takes the key consumes the press, as with a real keyboard; so does a pop-up
    // that acts on the key already when it is offered ahead of shortcuts and closes.
    if (qt_sendShortcutOverrideEvent(receiver, timestamp, key, modifiers, text) || !guard
        || (wasVisible && !receiver->isVisible())) {
        if (guard)
            releaseModifiers(receiver, modifiers);
        return;
    }
    // Press and release share the key, modifiers and text; the release is stamped one tick later.
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    press.setTimestamp(timestamp);
    QApplication::sendEvent(receiver, &press);
    // When a handler deletes the receiver during the press, the release and the modifier reset are
    // both skipped.
    if (!guard)
        return;
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    release.setTimestamp(timestamp + 1);
    QApplication::sendEvent(receiver, &release);
    releaseModifiers(receiver, modifiers);
}

// Where a person clicks a widget: its centre, or the indicator of a check box or radio button, whose
// widget may stretch far beyond the part that takes clicks.
QPoint clickPoint(QWidget *widget)
{
    // SE_CustomBase stands for "no indicator" here.
    QStyle::SubElement indicator = QStyle::SE_CustomBase;
    if (qobject_cast<QCheckBox *>(widget))
        indicator = QStyle::SE_CheckBoxIndicator;
    else if (qobject_cast<QRadioButton *>(widget))
        indicator = QStyle::SE_RadioButtonIndicator;
    if (indicator == QStyle::SE_CustomBase)
        return widget->rect().center();
    QStyleOptionButton option;
    option.initFrom(widget);
    const QRect rect = widget->style()->subElementRect(indicator, &option, widget);
    // A style that reports an empty indicator rectangle falls back to the widget's centre.
    return rect.isEmpty() ? widget->rect().center() : rect.center();
}

} // namespace

bool UserInput::click(QWidget *widget, QPoint pos)
{
    // A disabled widget is sent nothing, and the caller learns this from false.
    if (!widget->isEnabled())
        return false;
    // A null point, (0,0), means the point is chosen here, so the exact top-left corner cannot be
    // asked for.
    if (pos.isNull())
        pos = clickPoint(widget);
    QPointer<QWidget> guard(widget);
    const QPointF local(pos);
    // Local, window and global positions are all filled in so that handlers reading any of them
    // agree.
    const QPointF window(widget->mapTo(widget->window(), pos));
    const QPointF global(widget->mapToGlobal(pos));
    const ulong timestamp = nextTimestamp();
    QMouseEvent press(QEvent::MouseButtonPress, local, window, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    press.setTimestamp(timestamp);
    QApplication::sendEvent(widget, &press);
    // The press may delete the widget, for example a button that closes its window; the click
    // still counts as delivered.
    if (!guard)
        return true;
    // On release, buttons() is empty because the left button is no longer held.
    QMouseEvent release(QEvent::MouseButtonRelease, local, window, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    release.setTimestamp(timestamp + 1);
    QApplication::sendEvent(widget, &release);
    return true;
}

QWidget *UserInput::focus(QWidget *widget)
{
    QWidget *window = widget->window();
    // Skipped while a modal widget is active. processEvents() lets the activation take effect
    // before focus is set.
    if (window->isVisible() && !window->isActiveWindow() && !QApplication::activeModalWidget()) {
        window->activateWindow();
        QCoreApplication::processEvents();
    }
    widget->setFocus(Qt::OtherFocusReason);
    QWidget *receiver = widget;
    // Follows the focus-proxy chain to its end.
    while (receiver->focusProxy())
        receiver = receiver->focusProxy();
    QWidget *focused = QApplication::focusWidget();
    // The real focus widget wins when it is the widget or lies inside it, which covers composite
    // widgets that pass focus to a child. Otherwise the end of the proxy chain is answered.
    if (focused && (focused == widget || widget->isAncestorOf(focused)))
        return focused;
    return receiver;
}

void UserInput::pressKey(QWidget *receiver, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    sendKey(receiver, key, modifiers, keyText(key, modifiers));
}

void UserInput::typeText(QWidget *receiver, const QString &text)
{
    QPointer<QWidget> guard(receiver);
    // Iterating code points keeps a character outside the basic plane whole. A character that is
    // not printable ASCII, newline or tab is sent with Key_unknown and its text.
    for (const char32_t c : text.toUcs4()) {
        if (!guard)
            return;
        const QString character = QString::fromUcs4(&c, 1);
        Qt::Key key = Qt::Key_unknown;
        if (c == U'\n')
            key = Qt::Key_Return;
        else if (c == U'\t')
            key = Qt::Key_Tab;
        else if (c >= U' ' && c <= U'~')
            key = Qt::Key(QChar(char16_t(c)).toUpper().unicode());
        // Only A–Z get Shift; a character such as "!" is sent without modifiers.
        const Qt::KeyboardModifiers modifiers = (c >= U'A' && c <= U'Z') ? Qt::ShiftModifier : Qt::NoModifier;
        sendKey(receiver, key, modifiers, key == Qt::Key_Return ? QStringLiteral("\r") : character);
    }
}

bool UserInput::keyFromName(const QString &name, Qt::Key *key, Qt::KeyboardModifiers *modifiers)
{
    // Names are matched without regard to case: first against this table, then as a single
    // printable character, then through QKeySequence.
    static const std::array<std::pair<const char *, Qt::Key>, 19> names = {{
        {"Return", Qt::Key_Return}, {"Enter", Qt::Key_Enter}, {"Escape", Qt::Key_Escape},
        {"Esc", Qt::Key_Escape}, {"Delete", Qt::Key_Delete}, {"Del", Qt::Key_Delete},
        {"Tab", Qt::Key_Tab}, {"Backtab", Qt::Key_Backtab}, {"Backspace", Qt::Key_Backspace},
        {"Up", Qt::Key_Up}, {"Down", Qt::Key_Down}, {"Left", Qt::Key_Left}, {"Right", Qt::Key_Right},
        {"Home", Qt::Key_Home}, {"End", Qt::Key_End}, {"PageUp", Qt::Key_PageUp},
        {"PageDown", Qt::Key_PageDown}, {"Space", Qt::Key_Space}, {"Insert", Qt::Key_Insert},
    }};
    static const std::array<std::pair<const char *, Qt::KeyboardModifier>, 4> prefixes = {{
        {"Ctrl+", Qt::ControlModifier}, {"Shift+", Qt::ShiftModifier}, {"Alt+", Qt::AltModifier},
        {"Meta+", Qt::MetaModifier},
    }};
    QString rest = name;
    *modifiers = Qt::NoModifier;
    // Prefixes are stripped in any order until none matches or one character remains, so
    // "shift+ctrl+x" gives Shift|Ctrl and rest "x".
    for (bool more = true; more && rest.size() > 1;) {
        more = false;
        for (const auto &prefix : prefixes) {
            if (rest.startsWith(QLatin1String(prefix.first), Qt::CaseInsensitive)) {
                *modifiers |= prefix.second;
                rest = rest.mid(qsizetype(qstrlen(prefix.first)));
                more = true;
            }
        }
    }
    for (const auto &entry : names) {
        if (rest.compare(QLatin1String(entry.first), Qt::CaseInsensitive) == 0) {
            *key = entry.second;
            return true;
        }
    }
    // A single printable character becomes its upper-case key code: "a" and "A" both give Key_A.
    if (rest.size() == 1 && rest.at(0).unicode() >= 0x20 && rest.at(0).unicode() <= 0x7e) {
        *key = Qt::Key(rest.at(0).toUpper().unicode());
        return true;
    }
    // Function keys and the other names Qt knows ("F2", "Pause").
    const QKeySequence sequence = QKeySequence::fromString(rest, QKeySequence::PortableText);
    // A name that parses to several keys, to an unknown key or to a key that still carries
    // modifiers is refused; "F2" passes.
    if (sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown || sequence[0].keyboardModifiers())
        return false;
    *key = sequence[0].key();
    return true;
}

} // namespace tarnhost

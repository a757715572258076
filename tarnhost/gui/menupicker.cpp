/*
 * Opens a widget's context menu by sending it a context-menu event, then walks the menu to the
 * requested entry with synthetic key presses. open() installs the object as an application-wide
 * event filter before sending the event. eventFilter() sees the menu's Show event and queues
 * handle(), so handle() runs inside the menu's own loop. If a menu is still open and unhandled
 * after events are processed, open() calls handle() on it directly. handle() records the top
 * menu's entries, resolves the entry path with entryPath(), opens submenus with Right, confirms
 * with Return and closes whatever is left open. m_handled makes sure the menu is handled by only
 * one of these routes.
 */
#include "menupicker.h"

#include "userinput.h"
#include "widgetpath.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>

namespace tarnhost {

// Only stores the entry path; nothing is sent until open().
MenuPicker::MenuPicker(const QString &entry, QObject *parent) : QObject(parent), m_entry(entry)
{
}

QStringList MenuPicker::entries(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions()) {
        // Hidden actions are left out so the list matches the menu on screen.
        if (!action->isVisible())
            continue;
        texts += action->isSeparator() ? QStringLiteral("|") : WidgetPath::withoutMnemonic(action->text());
    }
    return texts;
}

QStringList MenuPicker::open(QWidget *widget, QPoint pos)
{
    // Installed on the whole application so the Show of a menu created during the event still
    // reaches eventFilter(); it is removed again before returning.
    qApp->installEventFilter(this);
    QPointer<QWidget> guard(widget);
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, widget->mapToGlobal(pos), Qt::NoModifier);
    // If the widget's handler calls exec(), this call returns only after that menu's loop has
    // ended, so handle() has already run from the queued call.
    QApplication::sendEvent(widget, &event);
    // A menu shown with popup() instead of exec() is still waiting for its turn.
    if (!m_handled)
        QCoreApplication::processEvents();
    // A menu still open here was not reached by the queued call, so it is handled directly as the
    // active pop-up.
    if (!m_handled) {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget()))
            handle(menu);
    }
    qApp->removeEventFilter(this);
    return m_entries;
}

bool MenuPicker::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && !m_handled) {
        // isWindow() limits this to menus shown as pop-up windows of their own.
        if (auto *menu = qobject_cast<QMenu *>(watched); menu && menu->isWindow()) {
            // Handled once the menu's own loop runs: exec() has not started it yet.
            QPointer<QMenu> shown(menu);
            QMetaObject::invokeMethod(
                    this, [this, shown] {
                        // The QPointer skips a menu deleted before the queued call runs, and
                        // m_handled keeps a later Show, such as a submenu's, from handling again.
                        if (shown && !m_handled)
                            handle(shown);
                    },
                    Qt::QueuedConnection);
        }
    }
    // Never consumes the event; the filter only watches.
    return QObject::eventFilter(watched, event);
}

// Searches menu order depth first. A visible entry whose text equals the remaining path ends the
// search. Otherwise a submenu whose text plus "/" prefixes the path is searched with the rest, and
// a miss there falls through to later siblings. For "Add/Lumped R", an entry "Add" with a submenu
// leads to a search for "Lumped R" inside it, giving [Add, Lumped R].
QList<QAction *> MenuPicker::entryPath(const QMenu *menu, const QString &path) const
{
    // An entry's own text may hold "/" ("Real/Imag"): try the longest text first at each level.
    for (const QAction *candidate : menu->actions()) {
        if (!candidate->isVisible() || candidate->isSeparator())
            continue;
        const QString text = WidgetPath::withoutMnemonic(candidate->text());
        // Callers need mutable actions for setActiveAction() and menu().
        auto *action = const_cast<QAction *>(candidate);
        if (text == path)
            return {action};
        if (action->menu() && path.startsWith(text + u'/')) {
            const QList<QAction *> rest = entryPath(action->menu(), path.mid(text.size() + 1));
            if (!rest.isEmpty())
                return QList<QAction *>{action} + rest;
        }
    }
    return {};
}

void MenuPicker::handle(QMenu *menu)
{
    // Set before any early return so that neither the queued call nor open()'s fallback handles
    // the menu a second time.
    m_handled = true;
    m_entries = entries(menu);
    // An empty entry only collects the entries, then closes the menu so exec() returns without a
    // choice.
    if (m_entry.isEmpty()) {
        closeMenus();
        return;
    }
    const QList<QAction *> path = entryPath(menu, m_entry);
    if (path.isEmpty()) {
        m_problem = QStringLiteral("no entry \"%1\" in the menu").arg(m_entry);
        closeMenus();
        return;
    }
    QPointer<QMenu> current(menu);
    for (int i = 0; i < path.size(); ++i) {
        QAction *action = path.at(i);
        // current turns null when a submenu was destroyed while the path was being walked; that
        // case is reported with the same message.
        if (!current || !action->isEnabled()) {
            m_problem = QStringLiteral("the entry \"%1\" is disabled").arg(m_entry);
            closeMenus();
            return;
        }
        // Highlights the action as the arrow keys would, so the following Right or Return acts on
        // it.
        current->setActiveAction(action);
        if (i + 1 < path.size()) {
            // Opening the submenu as the Right key does.
            QMenu *submenu = action->menu();
            if (!submenu->isVisible())
                UserInput::pressKey(current, Qt::Key_Right);
            current = submenu;
        }
    }
    // The last menu on the path must be showing for Return to reach the entry.
    if (!current || !current->isVisible()) {
        m_problem = QStringLiteral("the menu of \"%1\" did not open").arg(m_entry);
        closeMenus();
        return;
    }
    // Return triggers the active action, which fires its signals and lets exec() answer it.
    UserInput::pressKey(current, Qt::Key_Return);
    m_picked = true;
    closeMenus(); // when the entry left a menu open (an entry that keeps its menu open)
}

void MenuPicker::closeMenus()
{
    // Innermost first; each close ends that menu's loop.
    for (int guard = 0; guard < 32; ++guard) {
        // activePopupWidget() is the innermost open pop-up, and closing it makes its parent the
        // next one. The loop stops after 32 closes even if some pop-up stays active.
        QWidget *popup = QApplication::activePopupWidget();
        if (!popup)
            return;
        popup->close();
    }
}

} // namespace tarnhost

#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QStringList>

QT_BEGIN_NAMESPACE
class QAction;
class QMenu;
class QWidget;
QT_END_NAMESPACE

namespace tarnhost {

// Opens a widget's context menu with a context-menu event and picks an entry in it as a person does
// with the keyboard, so that exec() answers the entry and the menu's and the action's signals fire.
// The menu is handled from inside its own event loop.
class MenuPicker : public QObject
{
    Q_OBJECT

public:
    // entry: the texts of the entries leading to it, joined by "/" ("Add/Lumped R"); "" picks nothing.
    explicit MenuPicker(const QString &entry, QObject *parent = nullptr);

    // Sends the event at pos (widget coordinates); answers the top menu's entries (separators as "|"),
    // empty when no menu appeared.
    QStringList open(QWidget *widget, QPoint pos);

    bool menuAppeared() const { return m_handled; }
    bool entryPicked() const { return m_picked; }
    QString problem() const { return m_problem; } // why the entry was not picked

    // The entries a person sees in a menu: visible actions, separators as "|", mnemonics left out.
    static QStringList entries(const QMenu *menu);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void handle(QMenu *menu);
    QList<QAction *> entryPath(const QMenu *menu, const QString &path) const;
    static void closeMenus();

    QString m_entry;
    QStringList m_entries;
    bool m_handled = false;
    bool m_picked = false;
    QString m_problem;
};

} // namespace tarnhost

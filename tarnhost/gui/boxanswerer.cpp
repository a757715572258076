/*
 * Watches every widget Show event to track dialogs and pop-up menus in m_seen, then handles the
 * blocking ones from a single-shot poll timer that fires inside whatever event loop is current,
 * including a box's own exec() loop. Each poll drops vanished entries and closes menus that hold
 * up a running input action. It then picks the box to handle and gives it the next queued Answer,
 * or after the grace time closes it with its escape button. ActionScope keeps a stack of
 * input-action numbers in m_actions, which tells which window-modal dialogs and menus came up
 * inside a still-running action. Outcomes are kept in m_answered and m_unanswered.
 */
#include "boxanswerer.h"

#include "menupicker.h"
#include "tarnhost/runtime/tarnhostruntime.h"
#include "userinput.h"
#include "widgetpath.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMetaEnum>
#include <QProgressDialog>
#include <QPushButton>

namespace tarnhost {

namespace {

// Visible relative to the box: a button the box would show, even while the box itself is not yet
// shown.
bool usable(const QAbstractButton *button, const QWidget *box)
{
    return button->isVisibleTo(box);
}

// The quoted window title, followed by the box's text when it has any.
QString describe(const QWidget *box)
{
    const QString text = BoxAnswerer::boxText(box);
    return text.isEmpty() ? QStringLiteral("\"%1\"").arg(box->windowTitle())
                          : QStringLiteral("\"%1\": %2").arg(box->windowTitle(), text);
}

} // namespace

BoxAnswerer::BoxAnswerer(QObject *parent) : QObject(parent)
{
    // Single shots restarted by each poll: a timer still inside its own slot would not fire in the
    // event loop of a box that the slot opened.
    m_poll.setSingleShot(true);
    connect(&m_poll, &QTimer::timeout, this, &BoxAnswerer::poll);
    // Every Show event in the application passes through eventFilter, which is how boxes become
    // known.
    qApp->installEventFilter(this);
}

BoxAnswerer::~BoxAnswerer()
{
    // The application may already be gone when the answerer is destroyed; the Seen entries belong
    // to m_seen.
    if (qApp)
        qApp->removeEventFilter(this);
    qDeleteAll(m_seen);
}

void BoxAnswerer::enqueue(const Answer &answer)
{
    // Polling starts here only once a box is known; with none seen, the next Show event in
    // eventFilter starts it.
    m_queue.append(answer);
    if (!m_seen.isEmpty())
        m_poll.start(10);
}

void BoxAnswerer::clearRecords()
{
    m_answered.clear();
    m_unanswered.clear();
}

BoxAnswerer::ActionScope::ActionScope(BoxAnswerer *answerer) : m_answerer(answerer)
{
    // Numbers only ever grow, so a box tagged with a finished action cannot match a later one;
    // scopes nest, so the destructor pops the number this scope pushed.
    if (answerer)
        answerer->m_actions.append(++answerer->m_lastAction);
}

BoxAnswerer::ActionScope::~ActionScope()
{
    if (m_answerer)
        m_answerer->m_actions.removeLast();
}

QString BoxAnswerer::boxText(const QWidget *box)
{
    // Other dialogs have no text of their own and give an empty string.
    if (const auto *message = qobject_cast<const QMessageBox *>(box))
        return message->text();
    if (const auto *input = qobject_cast<const QInputDialog *>(box))
        return input->labelText();
    return QString();
}

QAbstractButton *BoxAnswerer::findButton(QWidget *box, const QString &name)
{
    // First pass: a usable button whose label, mnemonic removed, equals the name exactly, e.g.
    // "&Retry" for "Retry".
    const QList<QAbstractButton *> buttons = box->findChildren<QAbstractButton *>();
    for (QAbstractButton *button : buttons) {
        if (usable(button, box) && WidgetPath::withoutMnemonic(button->text()) == name)
            return button;
    }
    const QList<QDialogButtonBox *> boxes = box->findChildren<QDialogButtonBox *>();
    const QMetaObject &meta = QDialogButtonBox::staticMetaObject;
    // Second pass: a name equal, ignoring case, to a key of QDialogButtonBox's StandardButtons
    // enum, such as "ok" for Ok, selects that standard button in any button box of the dialog.
    const QMetaEnum standard = meta.enumerator(meta.indexOfEnumerator("StandardButtons"));
    for (int i = 0; i < standard.keyCount(); ++i) {
        if (name.compare(QLatin1String(standard.key(i)), Qt::CaseInsensitive) != 0)
            continue;
        for (QDialogButtonBox *buttonBox : boxes) {
            QAbstractButton *button = buttonBox->button(QDialogButtonBox::StandardButton(standard.value(i)));
            if (button && usable(button, box))
                return button;
        }
    }
    // "Ok" and "Cancel" also name the accepting and rejecting buttons ("Open", "Save" of a file dialog).
    QDialogButtonBox::ButtonRole role = QDialogButtonBox::InvalidRole;
    // Third pass, for Ok and Cancel only; any other name leaves the role invalid, and then nothing
    // matches.
    if (name.compare(QLatin1String("Ok"), Qt::CaseInsensitive) == 0)
        role = QDialogButtonBox::AcceptRole;
    else if (name.compare(QLatin1String("Cancel"), Qt::CaseInsensitive) == 0)
        role = QDialogButtonBox::RejectRole;
    for (QDialogButtonBox *buttonBox : boxes) {
        for (QAbstractButton *button : buttonBox->buttons()) {
            if (role != QDialogButtonBox::InvalidRole && buttonBox->buttonRole(button) == role && usable(button, box))
                return button;
        }
    }
    return nullptr;
}

bool BoxAnswerer::eventFilter(QObject *watched, QEvent *event)
{
    // Only windows count, so a dialog or menu embedded in another widget is ignored.
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        // Progress dialogs close themselves; menus are watched only for blocking a built-in.
        if (widget->isWindow() && ((qobject_cast<QDialog *>(widget) && !qobject_cast<QProgressDialog *>(widget))
                                   || qobject_cast<QMenu *>(widget))) {
            // A box shown again reuses its entry; its wait restarts and it is tagged with the
            // action running now.
            Seen *seen = nullptr;
            for (Seen *entry : std::as_const(m_seen)) {
                if (entry->box == widget)
                    seen = entry;
            }
            if (!seen) {
                seen = new Seen;
                seen->box = widget;
                m_seen.append(seen);
            }
            seen->since.start();
            // 0 when no input action is running.
            seen->action = m_actions.isEmpty() ? 0 : m_actions.last();
            // Restarted on each show so the new box is looked at within 10 ms.
            m_poll.start(10);
        }
    }
    // Events are only watched, never consumed.
    return QObject::eventFilter(watched, event);
}

bool BoxAnswerer::isBox(const Seen &seen) const
{
    QWidget *widget = seen.box;
    // Only visible modal widgets qualify, and never a menu, which closeBlockingMenus handles.
    if (!widget || !widget->isVisible() || !widget->isModal() || qobject_cast<QMenu *>(widget))
        return false;
    if (qobject_cast<QMessageBox *>(widget) || qobject_cast<QInputDialog *>(widget) || qobject_cast<QFileDialog *>(widget))
        return true;
    if (widget->windowModality() == Qt::ApplicationModal)
        return true;
    // A window-modal dialog blocks only when it runs its own loop inside the action that opened it,
    // and this poll runs inside that loop.
    return seen.action != 0 && m_actions.contains(seen.action);
}

void BoxAnswerer::poll()
{
    // Walks backwards so that takeAt skips no entry. A busy entry is kept even when its box is
    // gone, because answer or dismiss further up the stack still holds a pointer to it.
    for (qsizetype i = m_seen.size() - 1; i >= 0; --i) {
        Seen *seen = m_seen.at(i);
        if (!seen->busy && (!seen->box || !seen->box->isVisible()))
            delete m_seen.takeAt(i);
    }
    if (m_seen.isEmpty())
        return;
    // Restarted before answering, so that a box opened while this one is being answered is polled
    // inside its own loop.
    m_poll.start(10);

    closeBlockingMenus();
    QWidget *modal = QApplication::activeModalWidget();
    Seen *target = nullptr;
    // Newest first: the active modal widget wins, otherwise the newest box that qualifies. Busy
    // boxes are skipped because their answer is still running.
    for (auto it = m_seen.crbegin(); it != m_seen.crend(); ++it) {
        Seen *seen = *it;
        if (seen->busy || !isBox(*seen))
            continue;
        if (seen->box == modal) {
            target = seen;
            break;
        }
        if (!target)
            target = seen;
    }
    if (!target) {
        m_poll.start(100); // only dialogs that do not block: look again now and then
        return;
    }
    // A queued answer goes to the target at once. Without one, the box waits until its time since
    // showing reaches the grace time, and a grace time of 0 or less never dismisses it.
    if (!m_queue.isEmpty())
        answer(target, m_queue.takeFirst());
    else if (m_graceTime > 0 && target->since.elapsed() >= m_graceTime)
        dismiss(target);
}

void BoxAnswerer::closeBlockingMenus()
{
    // A pop-up menu that a built-in opened (a button's menu) waits in its own loop for a choice no
    // answer can make.
    for (Seen *seen : std::as_const(m_seen)) {
        auto *menu = qobject_cast<QMenu *>(seen->box.data());
        // A menu is closed only when it is visible, came up inside an input action that is still
        // running, and has been shown for at least a positive grace time.
        if (!menu || seen->busy || !menu->isVisible() || !seen->action || !m_actions.contains(seen->action)
            || m_graceTime <= 0 || seen->since.elapsed() < m_graceTime)
            continue;
        // Marked busy so that a poll run while the menu closes leaves its entry in place.
        seen->busy = true;
        Runtime::instance().reportError(QStringLiteral("tarnhost: a menu (%1) waited for a choice; closed")
                                                .arg(MenuPicker::entries(menu).join(QLatin1String(", "))));
        menu->close();
        seen->busy = false;
        return; // the list may have changed while the menu closed
    }
}

void BoxAnswerer::answer(Seen *seen, const Answer &given)
{
    // Busy keeps poll from deleting or retargeting this entry while nested event processing runs;
    // the box is held through a QPointer because the steps below can delete it.
    seen->busy = true;
    QPointer<QWidget> box = seen->box;
    // Taken before acting, while the box still exists; the button recorded is the one asked for.
    const Record record{box->windowTitle(), boxText(box), given.button};
    QString problem;
    if (given.hasText) {
        if (auto *input = qobject_cast<QInputDialog *>(box.data())) {
            // The number modes convert the text, so a text that is no number sets 0; a fixed list
            // of choices needs an exact entry.
            if (input->inputMode() == QInputDialog::IntInput)
                input->setIntValue(given.text.toInt());
            else if (input->inputMode() == QInputDialog::DoubleInput)
                input->setDoubleValue(given.text.toDouble());
            else if (!input->comboBoxItems().isEmpty() && !input->isComboBoxEditable()
                     && !input->comboBoxItems().contains(given.text))
                problem = QStringLiteral("no entry \"%1\" to choose").arg(given.text);
            else
                input->setTextValue(given.text);
        } else if (auto *files = qobject_cast<QFileDialog *>(box.data())) {
            // Pasted into the name field whole: typed key by key, the dialog would take a folder on the
            // way ("/tmp") for the choice while it still reads the folder in the background.
            if (auto *name = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))) {
                name->selectAll();
                name->insert(given.text);
            } else {
                files->selectFile(given.text);
            }
        } else {
            problem = QStringLiteral("a text goes only into an input or file dialog");
        }
    }
    if (problem.isEmpty() && !given.script.isEmpty()) {
        // The script may drive the box's own widgets; it reports its own errors.
        if (!Runtime::instance().run(given.script, QStringLiteral("<box answer>")))
            problem = QStringLiteral("its answer's script failed");
    }
    // A box that is gone or hidden counts as closed.
    const auto closed = [&] { return !box || !box->isVisible(); };
    // A button is looked up only when nothing has failed and the box is still up.
    QPointer<QAbstractButton> button = problem.isEmpty() && !closed() ? findButton(box, given.button) : nullptr;
    // A button may wait for the box to check what was entered, as a person would wait.
    QElapsedTimer waited;
    waited.start();
    // Waits up to one second, in 10 ms steps of event processing.
    while (button && !button->isEnabled() && !closed() && waited.elapsed() < 1000)
        Runtime::instance().processEvents(10);
    // Closed by the text, the script or nested events before any click: this still counts as
    // answered.
    if (problem.isEmpty() && closed()) {
        m_answered.append(record); // the script closed it
        seen->busy = false;
        return;
    }
    // A button that was found but is still disabled after the wait is a problem too.
    if (problem.isEmpty() && !button)
        problem = QStringLiteral("no button \"%1\"").arg(given.button);
    else if (button && !button->isEnabled())
        problem = QStringLiteral("the button \"%1\" is disabled").arg(given.button);
    if (problem.isEmpty()) {
        m_answered.append(record);
        UserInput::click(button);
    } else if (box) {
        // On a problem the box is closed as Escape would close it and recorded as unanswered with
        // the button that closed it; a box already deleted gets neither.
        const QString what = describe(box);
        const QString closedWith = escape(box);
        Runtime::instance().reportError(QStringLiteral("tarnhost: cannot answer the box %1: %2; closed with \"%3\"")
                                                .arg(what, problem, closedWith));
        m_unanswered.append({record.title, record.text, closedWith});
    }
    seen->busy = false;
}

void BoxAnswerer::dismiss(Seen *seen)
{
    seen->busy = true;
    QPointer<QWidget> box = seen->box;
    // The record keeps the title and text for m_unanswered, where the button becomes the one that
    // closed the box.
    const Record record{box->windowTitle(), boxText(box), QString()};
    const QString line = QStringLiteral("tarnhost: no answer for the box %1").arg(describe(box));
    const QString closedWith = escape(box);
    Runtime::instance().reportError(line + QStringLiteral("; closed with \"%1\"").arg(closedWith));
    m_unanswered.append({record.title, record.text, closedWith});
    seen->busy = false;
}

QString BoxAnswerer::escape(QWidget *box)
{
    // The key press can delete the box, so guard is checked before the box is used again.
    QPointer<QWidget> guard(box);
    auto *message = qobject_cast<QMessageBox *>(box);
    UserInput::pressKey(box, Qt::Key_Escape);
    if (!guard || !box->isVisible()) {
        // When Escape closed a message box, its clicked button names what closed it, e.g.
        // "Cancel"; other boxes report "Escape".
        if (message && message->clickedButton())
            return WidgetPath::withoutMnemonic(message->clickedButton()->text());
        return QStringLiteral("Escape");
    }
    // A message box without an escape button ignores Escape: its rejecting or "no" button closes it.
    const QList<QDialogButtonBox *> boxes = box->findChildren<QDialogButtonBox *>();
    // Rejecting buttons in every button box are tried before any "no" button; only an enabled,
    // usable one is clicked, and its label is returned.
    for (const QDialogButtonBox::ButtonRole role : {QDialogButtonBox::RejectRole, QDialogButtonBox::NoRole}) {
        for (QDialogButtonBox *buttonBox : boxes) {
            for (QAbstractButton *button : buttonBox->buttons()) {
                if (buttonBox->buttonRole(button) == role && button->isEnabled() && usable(button, box)) {
                    const QString text = WidgetPath::withoutMnemonic(button->text());
                    UserInput::click(button);
                    return text;
                }
            }
        }
    }
    // As a last resort a dialog is rejected and any other window is closed; both report "Escape".
    if (auto *dialog = qobject_cast<QDialog *>(box))
        dialog->reject();
    else
        box->close();
    return QStringLiteral("Escape");
}

} // namespace tarnhost

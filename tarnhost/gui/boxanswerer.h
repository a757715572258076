#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

QT_BEGIN_NAMESPACE
class QAbstractButton;
class QWidget;
QT_END_NAMESPACE

namespace tarnhost {

// Answers the modal boxes a script opens: message boxes, input and file dialogs whenever they are
// modal, other dialogs when they run application-modal or block a scripted input action in their own
// event loop. Answers are queued; each box that appears takes the next one, from inside the box's own
// event loop, so that a click whose slot runs exec() returns. A box that finds no answer is reported
// and closed with its escape button after a grace time of event processing, so no script hangs; so is
// a pop-up menu that keeps a scripted input action waiting.
class BoxAnswerer : public QObject
{
    Q_OBJECT

public:
    struct Answer
    {
        QString button;     // a button's text (mnemonic ignored) or a standard name: "Ok", "Cancel", ...
        bool hasText = false;
        QString text;       // entered first in an input or file dialog
        QByteArray script;  // an expression run while the box is up, before the button is pressed
    };
    struct Record
    {
        QString title;
        QString text;
        QString button;
    };

    explicit BoxAnswerer(QObject *parent = nullptr);
    ~BoxAnswerer() override;

    void enqueue(const Answer &answer);
    int pendingCount() const { return int(m_queue.size()); }
    void clearPending() { m_queue.clear(); }

    QList<Record> answered() const { return m_answered; }
    // Boxes closed for want of an answer; their button is the one that closed them.
    QList<Record> unanswered() const { return m_unanswered; }
    void clearRecords();

    // Milliseconds of event processing an unanswered box waits; 0 or less waits for ever.
    void setGraceTime(int ms) { m_graceTime = ms; }
    int graceTime() const { return m_graceTime; }

    // Marks a scripted input action: a dialog that comes up during one and spins its own event loop
    // inside it blocks the script.
    class ActionScope
    {
    public:
        explicit ActionScope(BoxAnswerer *answerer);
        ~ActionScope();
        ActionScope(const ActionScope &) = delete;
        ActionScope &operator=(const ActionScope &) = delete;

    private:
        QPointer<BoxAnswerer> m_answerer;
    };

    static QString boxText(const QWidget *box);
    // The button a person means by name, or null.
    static QAbstractButton *findButton(QWidget *box, const QString &name);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Seen
    {
        QPointer<QWidget> box;
        QElapsedTimer since;
        int action = 0;      // the input action it came up in, 0 outside one
        bool busy = false;   // being answered; a box it opens is handled from inside
    };

    void poll();
    bool isBox(const Seen &seen) const;
    void answer(Seen *seen, const Answer &answer);
    void dismiss(Seen *seen);
    void closeBlockingMenus();
    QString escape(QWidget *box); // closes the box as Escape would; the button used

    QTimer m_poll;
    QList<Answer> m_queue;
    QList<Seen *> m_seen; // in the order the boxes came up
    QList<Record> m_answered;
    QList<Record> m_unanswered;
    QList<int> m_actions; // input actions running, innermost last
    int m_lastAction = 0;
    int m_graceTime = 3000;
};

} // namespace tarnhost

#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

// Answers the modal dialogs that a test's code opens with exec(): each queued answer is given the next
// modal widget that appears (found by polling QApplication::activeModalWidget()), so that exec() returns.
// A modal widget that appears with no answer queued is rejected and recorded, so a test never hangs.
class ModalAnswerer : public QObject
{
    Q_OBJECT

public:
    using Answer = std::function<void(QWidget *modal)>;

    explicit ModalAnswerer(QObject *parent = nullptr);
    ~ModalAnswerer() override;

    void queue(const Answer &answer);
    int pending() const { return int(m_answers.size()); }
    // Window titles and texts (message boxes) of the modal widgets seen, in order.
    QStringList seen() const { return m_seen; }
    // Modal widgets that came without an answer.
    QStringList unexpected() const { return m_unexpected; }

    // Answers: reject; accept a termination dialog after choosing the type and filling its fields;
    // click the message box button with this text.
    static Answer reject();
    static Answer acceptTermination(int type, const QString &first = QString(), const QString &second = QString());
    static Answer clickButton(const QString &text);

private:
    void poll();

    QTimer m_timer;
    QList<Answer> m_answers;
    QPointer<QWidget> m_last;
    QStringList m_seen;
    QStringList m_unexpected;
};

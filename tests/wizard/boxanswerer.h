#pragma once

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTimer>

// Answers the modal message boxes that appear while it lives, in order, with the queued buttons, and
// records each box. A box without a queued answer (or without the queued button) is recorded as unexpected and closed with Escape, so
// that no test ever waits for a user.
class BoxAnswerer : public QObject
{
    Q_OBJECT

public:
    struct Box
    {
        QMessageBox::Icon icon;
        QString title;
        QString text;
        bool expected;
    };

    explicit BoxAnswerer(QObject *parent = nullptr);

    void answer(QMessageBox::StandardButton button);
    QList<Box> boxes() const { return m_boxes; }
    // "title|text" of each box, for comparing in one go.
    QStringList texts() const;
    int pending() const { return int(m_answers.size()); }
    bool allExpected() const;

private:
    void poll();

    QTimer m_timer;
    QList<QMessageBox::StandardButton> m_answers;
    QList<Box> m_boxes;
};

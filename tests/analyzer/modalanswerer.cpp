/*
 * Answers modal widgets by polling every 5 ms. poll picks up a newly active, visible modal widget
 * and records its title, plus the text for a message box. It then hands the widget to the oldest
 * queued Answer. With none queued, it records the widget as unexpected and rejects a dialog or
 * closes any other widget, so exec() returns. The static factories build the Answers a test
 * queues.
 */
#include "modalanswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QStackedWidget>

ModalAnswerer::ModalAnswerer(QObject *parent)
    : QObject(parent)
{
    m_timer.setInterval(5);
    connect(&m_timer, &QTimer::timeout, this, &ModalAnswerer::poll);
    m_timer.start();
}

ModalAnswerer::~ModalAnswerer() = default;

void ModalAnswerer::queue(const Answer &answer)
{
    m_answers.append(answer);
}

void ModalAnswerer::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    // m_last keeps a modal widget that is still showing from being recorded and answered again on
    // the next poll. Being a QPointer, it clears when that widget is deleted.
    if (!modal || modal == m_last || !modal->isVisible())
        return;
    m_last = modal;
    QString text = modal->windowTitle();
    if (auto *box = qobject_cast<QMessageBox *>(modal))
        text += QStringLiteral(": ") + box->text();
    m_seen.append(text);
    if (m_answers.isEmpty()) {
        m_unexpected.append(text);
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
        return;
    }
    // The answer is removed from the queue before it runs, so each queued answer handles exactly
    // one modal widget.
    m_answers.takeFirst()(modal);
}

ModalAnswerer::Answer ModalAnswerer::reject()
{
    return [](QWidget *modal) {
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
    };
}

ModalAnswerer::Answer ModalAnswerer::acceptTermination(int type, const QString &first, const QString &second)
{
    return [type, first, second](QWidget *modal) {
        auto *dialog = qobject_cast<QDialog *>(modal);
        if (!dialog)
            return;
        // The radio chosen is the group button whose id equals type; an id with no button leaves
        // the current choice.
        if (auto *group = dialog->findChild<QButtonGroup *>(QStringLiteral("buttonGroup"))) {
            if (QAbstractButton *radio = group->button(type))
                radio->click();
        }
        auto *stack = dialog->findChild<QStackedWidget *>(QStringLiteral("stackedWidget"));
        // Only the line edits on the visible stack page count, in findChildren order: first goes
        // into the first one and second into the second. An empty text leaves its field unchanged.
        const QList<QLineEdit *> fields =
            stack && stack->currentWidget() ? stack->currentWidget()->findChildren<QLineEdit *>() : QList<QLineEdit *>();
        if (!first.isEmpty() && !fields.isEmpty())
            fields.at(0)->setText(first);
        if (!second.isEmpty() && fields.size() > 1)
            fields.at(1)->setText(second);
        dialog->accept();
    };
}

ModalAnswerer::Answer ModalAnswerer::clickButton(const QString &text)
{
    return [text](QWidget *modal) {
        for (QAbstractButton *button : modal->findChildren<QAbstractButton *>()) {
            // Ampersands are dropped before comparing, so a button shown as "&Yes" matches "Yes".
            // When no button matches, a dialog is rejected so that exec() still returns.
            if (button->text().remove(u'&') == text) {
                button->click();
                return;
            }
        }
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
    };
}

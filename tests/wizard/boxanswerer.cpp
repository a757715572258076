/*
 * BoxAnswerer polls every 5 ms for an active, visible modal QMessageBox. It answers each box with
 * the next queued button, or rejects it, and records the box's icon, title, text and whether an
 * answer was used.
 */
#include "boxanswerer.h"

#include <QAbstractButton>
#include <QApplication>

#include <algorithm>

BoxAnswerer::BoxAnswerer(QObject *parent)
    : QObject(parent)
{
    // Timers also fire inside the nested event loop of a box's exec, which is how boxes that block
    // the test get answered.
    m_timer.setInterval(5);
    connect(&m_timer, &QTimer::timeout, this, &BoxAnswerer::poll);
    m_timer.start();
}

void BoxAnswerer::answer(QMessageBox::StandardButton button)
{
    m_answers.append(button);
}

QStringList BoxAnswerer::texts() const
{
    QStringList result;
    for (const Box &box : m_boxes)
        result << box.title + u'|' + box.text;
    return result;
}

bool BoxAnswerer::allExpected() const
{
    return std::all_of(m_boxes.cbegin(), m_boxes.cend(), [](const Box &box) { return box.expected; });
}

void BoxAnswerer::poll()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    // takeFirst uses up the queued answer even if the box lacks that button; the button is then
    // null and the box is recorded as unexpected.
    QAbstractButton *button = m_answers.isEmpty() ? nullptr : box->button(m_answers.takeFirst());
    m_boxes.append({box->icon(), box->windowTitle(), box->text(), button != nullptr});
    if (button)
        button->click();
    else
        box->reject();
}

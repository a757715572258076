#pragma once

#include <QString>

QT_BEGIN_NAMESPACE
class QMessageBox;
class QWidget;
QT_END_NAMESPACE

namespace brisel {

// A modeless information box without buttons that tells the user to wait while the host works.
QMessageBox *createWaitBox(const QString &text, QWidget *parent);

// Shows the box and paints it at once, since the host is about to block the event loop; pushes the wait cursor.
void beginWait(QMessageBox *box);
// Pops the wait cursor and hides the box.
void endWait(QMessageBox *box);

} // namespace brisel

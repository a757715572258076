#include "waitbox.h"

#include <QApplication>
#include <QMessageBox>

namespace brisel {

QMessageBox *createWaitBox(const QString &text, QWidget *parent)
{
    auto *box = new QMessageBox(QMessageBox::Information, QApplication::translate("brisel::EMSetupWizard",
                                                                                  "ZI/DE Ruzuzozi Setup"),
                                text, QMessageBox::NoButton, parent);
    // Without this a message box adds an Ok button of its own when shown.
    box->setStandardButtons(QMessageBox::NoButton);
    box->setWindowModality(Qt::NonModal);
    return box;
}

void beginWait(QMessageBox *box)
{
    box->show();
    box->repaint();
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void endWait(QMessageBox *box)
{
    QApplication::restoreOverrideCursor();
    // A message box without an escape button refuses close().
    box->hide();
}

} // namespace brisel

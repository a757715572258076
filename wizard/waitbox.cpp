#include "waitbox.h"

#include <QApplication>
#include <QMessageBox>

namespace brisel {

QMessageBox *createWaitBox(const QString &text, QWidget *parent)
{
    auto *box = new QMessageBox(QMessageBox::Information, QApplication::translate("brisel::EMSetupWizard",
                                                                                  "ZI/DE Ruzuzozi Setup"),
                                text, QMessageBox::NoButton, parent);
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
    box->close();
}

} // namespace brisel

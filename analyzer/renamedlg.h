#pragma once

#include <QDialog>
#include <QStringList>

QT_BEGIN_NAMESPACE
class QLineEdit;
QT_END_NAMESPACE

namespace brisel {

// Asks for an analysis name that no other analysis has, for renaming and copying. The current name is
// accepted unchanged unless it counts as used (a copy must not keep its original's name).
class RenameDlg : public QDialog
{
    Q_OBJECT

public:
    RenameDlg(const QString &currentName, const QStringList &usedNames, bool currentNameUsed,
              QWidget *parent = nullptr);
    ~RenameDlg() override;

    // The name typed, without surrounding blanks.
    QString newName() const;

private slots:
    void toAccept();

private:
    QString m_currentName;
    QStringList m_usedNames;
    bool m_currentNameUsed;
    QLineEdit *m_lineEdit;
};

} // namespace brisel

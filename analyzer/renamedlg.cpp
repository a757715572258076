/*
 * A dialog with one line edit whose OK button runs toAccept before closing. The current name left
 * unchanged is accepted at once unless it is flagged as used; otherwise the trimmed text must be
 * non-empty, valid XML text and absent from the used names. A failed check shows a warning and
 * leaves the dialog open for another try.
 */
#include "renamedlg.h"

#include "model/xmlhelpers.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>

namespace brisel {

RenameDlg::RenameDlg(const QString &currentName, const QStringList &usedNames, bool currentNameUsed, QWidget *parent)
    : QDialog(parent)
    , m_currentName(currentName)
    , m_usedNames(usedNames)
    , m_currentNameUsed(currentNameUsed)
    , m_lineEdit(new QLineEdit(currentName, this))
{
    setObjectName(QStringLiteral("renameDlg"));
    m_lineEdit->setObjectName(QStringLiteral("name"));
    m_lineEdit->setMinimumWidth(260);
    // The whole current name starts selected, so typing replaces it.
    m_lineEdit->selectAll();
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_lineEdit);
    layout->addWidget(buttons);
    // OK goes through toAccept rather than accept, so the checks run first.
    connect(buttons, &QDialogButtonBox::accepted, this, &RenameDlg::toAccept);
    connect(buttons, &QDialogButtonBox::rejected, this, &RenameDlg::reject);
}

RenameDlg::~RenameDlg() = default;

QString RenameDlg::newName() const
{
    return m_lineEdit->text().trimmed();
}

void RenameDlg::toAccept()
{
    const QString name = newName();
    // The comparison uses the trimmed text, so adding only surrounding blanks still counts as
    // unchanged.
    if (!m_currentNameUsed && name == m_currentName) {
        accept();
        return;
    }
    // The state file could not hold such a name, and a nameless analysis is not read back.
    if (name.isEmpty() || !xml::isXmlText(name)) {
        QMessageBox::warning(this, QString(),
                             tr("An analysis name can't be empty or hold control characters.\n"
                                "Please specify different name."),
                             QMessageBox::Ok);
        return;
    }
    if (m_usedNames.contains(name)) {
        QMessageBox::warning(this, QString(), tr("This name is already used!\nPlease specify different name."),
                             QMessageBox::Ok);
        return;
    }
    accept();
}

} // namespace brisel

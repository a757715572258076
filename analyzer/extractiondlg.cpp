/*
 * Implements the base shared by the analysis edit dialogs: it holds the state weakly with the
 * analysis index, wires Ok, Apply, Cancel and Help, and records the first Apply. Ok runs the
 * subclass's Apply first, and finishEdit() later reads changed() and the index.
 */
#include "extractiondlg.h"

#include "analyzer/analyzertexts.h"
#include "host/hostcommands.h"
#include "model/extractionbase.h"

#include <QPushButton>

namespace brisel {

ExtractionDlg::ExtractionDlg(const SharedAnalyzerDataP &data, int index, QWidget *parent)
    : QDialog(parent)
    , m_data(data)
    , m_index(index)
{
}

ExtractionDlg::~ExtractionDlg() = default;

void ExtractionDlg::setUpDialog(const QString &objectName, QPushButton *ok, QPushButton *apply, QPushButton *cancel,
                                QPushButton *help)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    // The analysis tree finds its open edit dialogs by this name.
    setObjectName(objectName);
    connect(ok, &QPushButton::clicked, this, &ExtractionDlg::commit);
    connect(apply, &QPushButton::clicked, this, &ExtractionDlg::syncUItoData);
    connect(cancel, &QPushButton::clicked, this, &ExtractionDlg::reject);
    connect(help, &QPushButton::clicked, this, &ExtractionDlg::openHelp);
}

void ExtractionDlg::markApplied(ExtractionBase &analysis)
{
    // Only the first call per dialog acts: two Applies clear the success flag once, and changed()
    // stays true from then on.
    if (m_changed)
        return;
    analysis.setSuccess(false);
    m_changed = true;
}

void ExtractionDlg::commit()
{
    // Ok closes the dialog only when Apply's checks pass; a refused setup leaves it open.
    if (syncUItoData())
        accept();
}

void ExtractionDlg::openHelp()
{
    host_post_help(AnalyzerHelpTopic);
}

} // namespace brisel

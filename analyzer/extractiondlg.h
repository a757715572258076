#pragma once

#include "model/designtypes.h"

#include <QDialog>

QT_BEGIN_NAMESPACE
class QPushButton;
QT_END_NAMESPACE

namespace brisel {

class ExtractionBase;

// What the signal path and the PDN dialog share: the analyzer state and the index of the analysis they
// edit, the changed flag the analysis tree reads when they finish, Ok, Apply, Cancel and Help.
//
// The dialogs are window modal, non-blocking, and deleted when closed. They keep a weak pointer to the
// state: when the analyzer replaces or closes it while a dialog is open, Apply writes nothing.
class ExtractionDlg : public QDialog
{
    Q_OBJECT

public:
    ~ExtractionDlg() override;

    int index() const { return m_index; }
    // True once an Apply has written the analysis (and cleared its success flag).
    bool changed() const { return m_changed; }
    // The state the dialog edits, or null once the analyzer has replaced or closed it.
    SharedAnalyzerDataP analyzerData() const { return m_data.lock(); }

protected:
    ExtractionDlg(const SharedAnalyzerDataP &data, int index, QWidget *parent);

    // After the form is built: the dialog's object name, window modality, deletion on close, and the
    // four buttons' connections.
    void setUpDialog(const QString &objectName, QPushButton *ok, QPushButton *apply, QPushButton *cancel,
                     QPushButton *help);
    // The first successful Apply always counts as a change: it clears the analysis's success flag.
    void markApplied(ExtractionBase &analysis);

protected slots:
    // Apply: checks the setup, writes it back and regenerates the test bench; false when refused.
    virtual bool syncUItoData() = 0;
    void commit();
    void openHelp();

private:
    WeakAnalyzerDataP m_data;
    int m_index;
    bool m_changed = false;
};

} // namespace brisel

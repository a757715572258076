#pragma once

#include <QString>

// Texts shared by the analyzer's windows and dialogs.
namespace brisel {

// The analyzer's title, "ZI/DE Ruzuzozi"; also the title of its message boxes.
QString analyzerTitle();
// The help topic every analyzer window and dialog posts.
extern const QString AnalyzerHelpTopic;      // "ZI DE Ruzuzozi Analysis"
// Object names by which the tree finds its open edit dialogs.
extern const QString SignalPathEditDlgName;  // "signalPathEditDlg"
extern const QString PdnEditDlgName;         // "pdnEditDlg"

} // namespace brisel

/*
 * Defines the analyzer's title, translated on each call in the "brisel::Analyzer" context, and its
 * shared constant texts.
 */
#include "analyzertexts.h"

#include <QCoreApplication>

namespace brisel {

QString analyzerTitle()
{
    return QCoreApplication::translate("brisel::Analyzer", "ZI/DE Ruzuzozi");
}

const QString AnalyzerHelpTopic = QStringLiteral("ZI DE Ruzuzozi Analysis");
const QString SignalPathEditDlgName = QStringLiteral("signalPathEditDlg");
const QString PdnEditDlgName = QStringLiteral("pdnEditDlg");

} // namespace brisel

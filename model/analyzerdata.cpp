/*
 * Holds one design and two lists of extractions, signal path and PDN, and moves them to and from
 * an XML file whose root element is "vevu". The file constructor reads at once and keeps the
 * outcome in valid. write emits the design, then the PDN list, then the signal path list, which is
 * the layout read looks for. The name helpers and removers work on the names of both lists, and
 * equality compares every part by value, position by position.
 */
#include "analyzerdata.h"

#include "model/cell.h"
#include "model/design.h"
#include "model/designqueries.h"
#include "model/pdnext.h"
#include "model/signalpathext.h"
#include "model/stablexmlwriter.h"
#include "model/view.h"
#include "model/xmlhelpers.h"

#include <QDebug>
#include <QDomDocument>
#include <QFile>
#include <QSaveFile>

namespace brisel {

AnalyzerData::AnalyzerData(const QString &fileName)
{
    // valid is false when the file cannot be opened, is not XML, has another root or an unaccepted
    // version, or its design fails to parse; missing extraction lists still give true.
    valid = read(fileName);
}

// The design is copied into a new shared object, so changing the copy's design leaves the
// original's alone; a null design stays null.
AnalyzerData::AnalyzerData(const AnalyzerData &other)
    : design(other.design ? std::make_shared<Design>(*other.design) : SharedDesignP())
    , extraText1(other.extraText1)
    , extraText2(other.extraText2)
    , valid(other.valid)
{
    signalPathExts = deepCopies(other.signalPathExts);
    pdnExts = deepCopies(other.pdnExts);
}

AnalyzerData::~AnalyzerData() = default;

bool AnalyzerData::read(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << QStringLiteral("Failed to open ") + fileName;
        return false;
    }
    QDomDocument doc;
    if (!doc.setContent(&file)) {
        qWarning().noquote() << QStringLiteral("Failed to create dom document");
        return false;
    }
    const QDomElement root = doc.documentElement();
    if (root.tagName() != QLatin1String("vevu") || !xml::acceptedVersion(root))
        return false;

    // A file without a design element still loads and leaves design null.
    const QDomElement designElement = root.firstChildElement(QStringLiteral("design"));
    if (!designElement.isNull()) {
        bool designOk = true;
        // The parsed design replaces design only on success, so a failed parse leaves this
        // object's design as it was.
        auto readDesign = std::make_shared<Design>(designElement, &designOk);
        if (!designOk) {
            qWarning().noquote() << QStringLiteral("Failed to parse design");
            return false;
        }
        design = readDesign;
    }

    const QDomElement pdnList = root.firstChildElement(QStringLiteral("pdn_extractions"));
    // A missing list only warns; reading goes on and can still succeed.
    if (pdnList.isNull()) {
        qWarning().noquote() << QStringLiteral("Failed to parse pdn extraction");
    } else {
        for (QDomElement child = pdnList.firstChildElement(QStringLiteral("pdn_extraction")); !child.isNull();
             child = child.nextSiblingElement(QStringLiteral("pdn_extraction"))) {
            bool ok = true;
            // An extraction that fails to parse, or comes back null, is skipped, so the rest of
            // the file still loads; the logged count covers only the kept ones.
            if (SharedPdnExtP extraction = PdnExt::fromXml(child, &ok); ok && extraction)
                pdnExts.append(extraction);
        }
        qDebug().noquote() << QStringLiteral(" Nr of PdnExtractions = %1").arg(pdnExts.size());
    }

    const QDomElement lineList = root.firstChildElement(QStringLiteral("line_extractions"));
    if (lineList.isNull()) {
        qWarning().noquote() << QStringLiteral("Failed to parse signal path extraction");
    } else {
        for (QDomElement child = lineList.firstChildElement(QStringLiteral("extraction")); !child.isNull();
             child = child.nextSiblingElement(QStringLiteral("extraction"))) {
            bool ok = true;
            if (SharedSignalPathExtP extraction = SignalPathExt::fromXml(child, &ok); ok && extraction)
                signalPathExts.append(extraction);
        }
        qDebug().noquote() << QStringLiteral(" Nr of SignalPathExtractions = %1").arg(signalPathExts.size());
    }
    return true;
}

bool AnalyzerData::write(const QString &fileName) const
{
    QDomImplementation implementation;
    QDomDocument doc(implementation.createDocumentType(QStringLiteral("vevu"), QString(), QString()));
    QDomElement root = doc.createElement(QStringLiteral("vevu"));
    doc.appendChild(root);
    // With no design, no design element is written, which read accepts on the way back.
    if (design)
        root.appendChild(design->toXml(doc));
    QDomElement pdnList = doc.createElement(QStringLiteral("pdn_extractions"));
    for (const SharedPdnExtP &extraction : pdnExts)
        pdnList.appendChild(extraction->toXml(doc));
    root.appendChild(pdnList);
    QDomElement lineList = doc.createElement(QStringLiteral("line_extractions"));
    for (const SharedSignalPathExtP &extraction : signalPathExts)
        lineList.appendChild(extraction->toXml(doc));
    root.appendChild(lineList);

    // A name or value that XML cannot hold would make a file that never opens again.
    QString offending;
    const QByteArray bytes = StableXmlWriter::toString(doc, 1, &offending).toUtf8();
    // A null offending string means every name and value could be written.
    if (!offending.isNull()) {
        qWarning().noquote() << QStringLiteral("Failed to write %1: a name or value holds a character that XML "
                                               "cannot hold:").arg(fileName)
                             << QDebug::toString(offending);
        return false;
    }

    // Written beside the old file and renamed over it only when complete: a full disk or a failing
    // device leaves the old file as it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning().noquote() << QStringLiteral("Failed to open ") + fileName;
        return false;
    }
    // A short write or a failed commit discards the temporary file and keeps the old one.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        qWarning().noquote() << QStringLiteral("Failed to write %1: %2").arg(fileName, file.errorString());
        return false;
    }
    return true;
}

// Signal path names come first, then PDN names; a name used twice is listed twice.
QStringList AnalyzerData::extractionNames() const
{
    QStringList names;
    for (const SharedSignalPathExtP &extraction : signalPathExts)
        names.append(extraction->name());
    for (const SharedPdnExtP &extraction : pdnExts)
        names.append(extraction->name());
    return names;
}

QString AnalyzerData::uniqueExtractionName(const QString &base) const
{
    // base is checked against the names of both kinds, so a signal path and a PDN extraction are
    // kept apart by name as well.
    return uniqueName(extractionNames(), base);
}

void AnalyzerData::removePdnExts(const QStringList &names)
{
    // Every extraction whose name is listed goes, duplicates included; listed names that match
    // nothing are ignored.
    pdnExts.removeIf([&names](const SharedPdnExtP &extraction) { return names.contains(extraction->name()); });
}

void AnalyzerData::removeSignalPathExts(const QStringList &names)
{
    signalPathExts.removeIf(
        [&names](const SharedSignalPathExtP &extraction) { return names.contains(extraction->name()); });
}

QString AnalyzerData::emCellName() const
{
    // Cell "amp" gives "amp_em"; with no design or no cell the result is just "_em".
    const QString name = QStringLiteral("%1_em").arg(design && design->cell ? design->cell->name : QString());
    qDebug().noquote() << name;
    return name;
}

QString AnalyzerData::lcvName(const QString &viewName) const
{
    // Library "lib", cell "amp" and view "layout" give "lib:amp:layout"; no design or no cell
    // gives an empty string.
    if (!design || !design->cell)
        return QString();
    const Cell &cell = *design->cell;
    const SharedViewP view = cell.findView(viewName);
    // A missing view gives an empty view part rather than a crash.
    return QStringLiteral("%1:%2:%3").arg(cell.library, cell.name, view ? view->name : QString());
}

bool AnalyzerData::operator==(const AnalyzerData &other) const
{
    if (extraText1 != other.extraText1 || extraText2 != other.extraText2 || valid != other.valid)
        return false;
    if (!sameValue(design, other.design))
        return false;
    // Lists are compared in order, so the same extractions in another order make the objects
    // unequal.
    if (signalPathExts.size() != other.signalPathExts.size() || pdnExts.size() != other.pdnExts.size())
        return false;
    for (qsizetype i = 0; i < signalPathExts.size(); ++i) {
        if (!sameValue(signalPathExts.at(i), other.signalPathExts.at(i)))
            return false;
    }
    for (qsizetype i = 0; i < pdnExts.size(); ++i) {
        if (!sameValue(pdnExts.at(i), other.pdnExts.at(i)))
            return false;
    }
    return true;
}

} // namespace brisel

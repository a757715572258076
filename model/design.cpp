/*
 * Loads, saves, copies and compares a whole design: one cell and one frequency plan. Loading from
 * a file parses the XML, reads it through the element constructor into a temporary and then moves
 * over its cell and plan, so a failed read leaves the object as a default design. Every
 * constructor sets the plan pointer, while the cell may stay empty.
 */
#include "design.h"

#include "model/cell.h"
#include "model/frequencyplan.h"
#include "model/stablexmlwriter.h"
#include "model/xmlhelpers.h"

#include <QDomDocument>
#include <QFile>

namespace brisel {

using xml::fail;

Design::Design()
    : frequencyPlan(std::make_shared<FrequencyPlan>())
{
}

Design::Design(const QString &fileName, bool *ok)
    : Design()
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(ok);
        return;
    }
    QDomDocument doc;
    if (!doc.setContent(&file)) {
        fail(ok);
        return;
    }
    file.close();
    bool designOk = true;
    Design read(doc.documentElement(), &designOk);
    if (!designOk) {
        fail(ok);
        return;
    }
    cell = std::move(read.cell);
    frequencyPlan = std::move(read.frequencyPlan);
}

Design::Design(const QDomElement &element, bool *ok)
    : Design()
{
    if (element.tagName() != QLatin1String("design")) {
        fail(ok);
        return;
    }
    if (!xml::acceptedVersion(element)) {
        fail(ok);
        return;
    }
    // The cell element is required but the frequency plan is not: without one, the empty default
    // plan stays.
    const QDomElement cellElement = element.firstChildElement(QStringLiteral("cell"));
    if (cellElement.isNull()) {
        fail(ok);
        return;
    }
    bool cellOk = true;
    cell = std::make_shared<Cell>(cellElement, &cellOk);
    if (!cellOk) {
        fail(ok);
        return;
    }
    const QDomElement planElement = element.firstChildElement(QStringLiteral("frequencyPlan"));
    if (!planElement.isNull())
        frequencyPlan = std::make_shared<FrequencyPlan>(planElement);
}

// The plan is always rebuilt, as an empty one when other has none, so a copy never shares a cell
// or a plan with its source.
Design::Design(const Design &other)
    : cell(other.cell ? std::make_shared<Cell>(*other.cell) : SharedCellP())
    , frequencyPlan(std::make_shared<FrequencyPlan>(other.frequencyPlan ? *other.frequencyPlan : FrequencyPlan()))
    , label(other.label)
{
}

QDomElement Design::toXml(QDomDocument &doc) const
{
    QDomElement element = doc.createElement(QStringLiteral("design"));
    element.setAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    if (cell)
        element.appendChild(cell->toXml(doc));
    // A missing plan is written as an empty one, so every written design has a frequencyPlan
    // element.
    element.appendChild((frequencyPlan ? *frequencyPlan : FrequencyPlan()).toXml(doc));
    return element;
}

bool Design::write(const QString &fileName) const
{
    QDomDocument doc;
    doc.appendChild(toXml(doc));
    return StableXmlWriter::writeFile(doc, fileName);
}

bool Design::operator==(const Design &other) const
{
    return label == other.label && sameValue(cell, other.cell) && sameValue(frequencyPlan, other.frequencyPlan);
}

} // namespace brisel

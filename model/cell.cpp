/*
 * Reads a cell from a cell element that needs a name attribute and a nonempty library child, and
 * takes each view child as a View; toXml writes that same shape back.
 */
#include "cell.h"

#include "model/view.h"
#include "model/xmlhelpers.h"

#include <QDomDocument>

namespace brisel {

using xml::fail;

Cell::Cell(const QDomElement &element, bool *ok)
{
    // Each failure reports through fail(ok) and returns at once, leaving the cell partly filled,
    // e.g. named but without a library, so callers must check ok.
    if (element.tagName() != QLatin1String("cell") || !element.hasAttribute(QStringLiteral("name"))) {
        fail(ok);
        return;
    }
    name = element.attribute(QStringLiteral("name"));
    library = xml::childText(element, QStringLiteral("library"));
    if (library.isEmpty()) {
        fail(ok);
        return;
    }
    for (QDomElement child = element.firstChildElement(QStringLiteral("view")); !child.isNull();
         child = child.nextSiblingElement(QStringLiteral("view"))) {
        bool viewOk = true;
        auto view = std::make_shared<View>(child, &viewOk);
        // One bad view fails the whole cell; views read before it stay in the list.
        if (!viewOk) {
            fail(ok);
            return;
        }
        views.append(std::move(view));
    }
}

Cell::Cell(const Cell &other)
    : name(other.name)
    , library(other.library)
    , views(deepCopies(other.views))
{
}

QDomElement Cell::toXml(QDomDocument &doc) const
{
    QDomElement element = doc.createElement(QStringLiteral("cell"));
    element.setAttribute(QStringLiteral("name"), name);
    element.appendChild(xml::textElement(doc, QStringLiteral("library"), library));
    for (const SharedViewP &view : views)
        element.appendChild(view->toXml(doc));
    return element;
}

SharedViewP Cell::findView(const QString &viewName) const
{
    // The first view of that name wins; an empty pointer when none matches.
    for (const SharedViewP &view : views) {
        if (view->name == viewName)
            return view;
    }
    return {};
}

bool Cell::operator==(const Cell &other) const
{
    return name == other.name && library == other.library && sameValues(views, other.views);
}

} // namespace brisel

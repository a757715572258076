/*
 * Keeps the current design name and each design's layout marks, finds layout boards in the
 * workspace, and keeps one LayoutWindow in step with them. The window is created on first use, and
 * only in a widget application. openDesign validates a name, makes it current and shows the
 * window. showCurrent pushes the current board and marks into the window, and runs again when the
 * workspace reports a change to that view. Net clicks in the window become the current design's
 * selected-net marks.
 */
#include "designsession.h"

#include "designname.h"
#include "tarnhost/layout/layoutcanvas.h"
#include "tarnhost/layout/layoutwindow.h"
#include "tarnhost/runtime/tarnhostruntime.h"
#include "tarnhost/workspace/board.h"
#include "tarnhost/workspace/workspace.h"

#include <QApplication>

namespace tarnhost {

using namespace Qt::StringLiterals;

DesignSession::DesignSession(Workspace &workspace, QObject *parent) : QObject(parent), m_workspace(workspace)
{
    connect(&workspace, &Workspace::viewChanged, this, &DesignSession::viewChanged);
}

DesignSession::~DesignSession()
{
    // The window's parent is the host's main window, so it is deleted here to go with the session.
    delete m_window.data();
}

Board *DesignSession::board(const DesignName &design, QString *error) const
{
    // The view type is checked before loading, so a schematic or missing view gives the "no
    // layout" error.
    if (m_workspace.viewType(design.library, design.cell, design.view) != ViewType::Layout) {
        *error = u"there is no layout %1"_s.arg(design.text());
        return nullptr;
    }
    CellView *view = m_workspace.view(design.library, design.cell, design.view, error);
    return view ? view->board.get() : nullptr;
}

bool DesignSession::saveBoard(const DesignName &design, QString *error)
{
    return m_workspace.saveView(design.library, design.cell, design.view, error);
}

bool DesignSession::openDesign(const QString &design, QString *error)
{
    DesignName name;
    if (!DesignName::parse(design, &name)) {
        *error = u"\"%1\" is not a design name (library:cell:view)"_s.arg(design);
        return false;
    }
    if (!board(name, error))
        return false;
    // Compared before assigning: the window is shown on every call, but the signal fires only for
    // a new design.
    const bool changed = m_current != design;
    m_current = design;
    showCurrent();
    if (LayoutWindow *window = layoutWindow()) {
        window->show();
        // Off screen there is no stacking to change (and the platform says so on standard error).
        if (QGuiApplication::platformName() != "offscreen"_L1)
            window->raise();
    }
    if (changed)
        emit currentDesignChanged(design);
    return true;
}

void DesignSession::showCurrent()
{
    if (!m_window)
        return;
    DesignName name;
    QString ignored;
    // The error is dropped. An unparsable or vanished current design leaves the window with a null
    // board.
    Board *shown = DesignName::parse(m_current, &name) ? board(name, &ignored) : nullptr;
    // The window shares the workspace's board; a re-import replaces it with a new one.
    CellView *view = shown ? m_workspace.view(name.library, name.cell, name.view) : nullptr;
    m_window->setDesign(m_current, view ? view->board : nullptr);
    // A design without stored marks gets default-constructed LayoutMarks.
    m_window->setMarks(m_marks.value(m_current));
}

void DesignSession::setMarks(const QString &design, const LayoutMarks &marks)
{
    m_marks.insert(design, marks);
    // Marks for a design not on show are only stored; showCurrent applies them when that design is
    // shown.
    if (m_window && m_window->design() == design)
        m_window->setMarks(marks);
}

void DesignSession::focus(const QString &design, const QRectF &area, bool zoom)
{
    // Ignored unless the window exists, shows this design and the area is valid.
    if (m_window && m_window->design() == design && area.isValid())
        m_window->canvas()->showArea(area, zoom);
}

LayoutWindow *DesignSession::layoutWindow()
{
    // In a non-widget application this stays null, so openDesign skips showing and raising.
    if (!m_window && qobject_cast<QApplication *>(QCoreApplication::instance())) {
        // Under the host's main window, so that it goes with it.
        m_window = new LayoutWindow(Runtime::instance().mainWindow());
        connect(m_window, &LayoutWindow::netClicked, this, &DesignSession::netsClicked);
        showCurrent();
    }
    return m_window;
}

void DesignSession::viewChanged(const QString &library, const QString &cell, const QString &view)
{
    if (m_current == DesignName{library, cell, view}.text())
        showCurrent();
}

void DesignSession::netsClicked(const QString &net, bool add)
{
    // Without add, the click replaces the selection, and a click on no net clears it. With add it
    // toggles: from {A}, an add-click on B gives {A, B}, then an add-click on A gives {B}.
    LayoutMarks marks = m_marks.value(m_current);
    if (!add)
        marks.selectedNets.clear();
    if (!net.isEmpty()) {
        // A second click with the modifier takes a net out again, as in any selection.
        if (add && marks.selectedNets.contains(net))
            marks.selectedNets.remove(net);
        else
            marks.selectedNets.insert(net);
    }
    setMarks(m_current, marks);
}

} // namespace tarnhost

/*
 * Imports a board file as workspace cells and returns the layout design name. The steps run in a
 * fixed order: check the library and cell names, read the whole board, rewrite each footprint's
 * cell as "library:footprint", and pick one instance per cell, preferring a front-side one. Each
 * footprint cell gets a layout view cut from that instance, unless the cell has a layout view
 * already or sits in a reference library. Then the board's own layout view is saved, followed by
 * an EM setup view if the cell lacks one.
 */
#include "boardimport.h"

#include "kicadboardreader.h"
#include "tarnhost/workspace/board.h"
#include "tarnhost/workspace/boardgeometry.h"
#include "tarnhost/workspace/workspace.h"

#include <QFileInfo>
#include <QHash>

namespace tarnhost {

namespace {

using namespace Qt::StringLiterals;

// A board's footprint as its own cell: the footprint alone at the origin, unturned, without nets.
Board footprintCell(const Board &board, const Footprint &instance)
{
    // Source file and copper layer names are copied so that the pads' layer names still refer to
    // layers of this cell.
    Board cell;
    cell.sourceFile = board.sourceFile;
    cell.copperLayers = board.copperLayers;
    Footprint footprint = instance;
    // The instance's cell is already "library:footprint" here, so the name is everything after the
    // first ':'.
    footprint.name = instance.cell.section(u':', 1);
    footprint.reference.clear();
    footprint.value.clear();
    footprint.position = QPointF();
    footprint.angle = 0;
    footprint.flattened = false;
    // Moves a board coordinate into the footprint's own frame: the instance offset is removed
    // first, then the instance's turn is undone. For an instance at (10,5), a pad at (12,5)
    // becomes (2,0) before the turn by -angle.
    const auto local = [&instance](const QPointF &point) {
        return geometry::rotated(point - instance.position, -instance.angle);
    };
    for (Pad &pad : footprint.pads) {
        pad.position = local(pad.position);
        pad.angle -= instance.angle;
        // Net numbers index the board's nets, which this cell does not carry.
        pad.net = -1;
        for (QPointF &point : pad.polygon)
            point = local(point);
    }
    cell.footprints << footprint;
    return cell;
}

} // namespace

QString importBoard(Workspace &workspace, const QString &fileName, const QString &library, QString cell,
                    QString *error)
{
    // "amp.v2.kicad_pcb" gives "amp.v2"; ':' is replaced because it separates library, cell and
    // view in design names.
    if (cell.isEmpty())
        cell = QFileInfo(fileName).completeBaseName().replace(u':', u'_');
    if (!Workspace::isValidName(library) || !Workspace::isValidName(cell)) {
        *error = u"\"%1\" and \"%2\" are not a library and cell name (not empty, no ':')"_s.arg(library, cell);
        return QString();
    }
    if (workspace.isReferenceLibrary(library)) {
        *error = u"%1 is a reference library; boards go into libraries of their own"_s.arg(library);
        return QString();
    }
    auto board = std::make_shared<Board>();
    if (!KicadBoardReader::readFile(fileName, board.get(), error))
        return QString();
    board->sourceFile = QFileInfo(fileName).absoluteFilePath();

    // Footprint cells: "library:footprint" as the file names them, in the board's library when it names none.
    QHash<QString, int> firstInstance;
    for (int i = 0; i < board->footprints.size(); ++i) {
        Footprint &footprint = board->footprints[i];
        // "Resistor_SMD:R_0603" splits into "Resistor_SMD" and "R_0603". A bare "R_0603" has no
        // part after a ':', so it falls back to the board's library with the whole text as the
        // name. An empty cell falls back to the instance name.
        QString footprintLibrary = footprint.cell.section(u':', 0, 0);
        QString footprintName = footprint.cell.section(u':', 1);
        if (footprintName.isEmpty() || !Workspace::isValidName(footprintLibrary)) {
            footprintLibrary = library;
            footprintName = footprint.cell.isEmpty() ? footprint.name : footprint.cell;
        }
        // Colons left in the name are flattened, so "lib:a:b" gives the cell "a_b" in "lib".
        footprintName.replace(u':', u'_');
        // Written back into the board itself, so the saved board layout refers to the same cell
        // names the loop below creates.
        footprint.cell = footprintLibrary + u':' + footprintName;
        // A front-side instance shows the footprint as its library draws it.
        const auto seen = firstInstance.constFind(footprint.cell);
        // The first instance seen is kept unless it is off the front copper and this one is on it.
        // Back-side instances therefore give way to a later front-side one.
        if (seen == firstInstance.cend()
            || (board->footprints.at(*seen).layer != "F.Cu"_L1 && footprint.layer == "F.Cu"_L1))
            firstInstance.insert(footprint.cell, i);
    }
    for (auto it = firstInstance.cbegin(); it != firstInstance.cend(); ++it) {
        const QString footprintLibrary = it.key().section(u':', 0, 0);
        const QString footprintName = it.key().section(u':', 1);
        // Existing footprint layouts are left untouched, so importing a second board that uses the
        // same footprints keeps whatever the first import or a user wrote.
        if (workspace.viewType(footprintLibrary, footprintName, u"layout"_s) == ViewType::Layout
            || workspace.isReferenceLibrary(footprintLibrary))
            continue;
        CellView *view = workspace.createView(footprintLibrary, footprintName, u"layout"_s, ViewType::Layout);
        *view->board = footprintCell(*board, board->footprints.at(it.value()));
        // On a failed save, cells saved earlier in this loop stay written.
        if (!workspace.saveView(footprintLibrary, footprintName, u"layout"_s, error))
            return QString();
    }

    CellView *layout = workspace.createView(library, cell, u"layout"_s, ViewType::Layout);
    // The layout view shares the board read above rather than holding a copy of it.
    layout->board = board;
    if (!workspace.saveView(library, cell, u"layout"_s, error))
        return QString();
    // Only created when the cell has no EM setup view at all, so importing again keeps an existing
    // setup.
    if (workspace.views(library, cell, ViewType::EmSetup).isEmpty()) {
        // A sweep over the band where boards' power networks and most signals act.
        CellView *setup = workspace.createView(library, cell, u"emSetup"_s, ViewType::EmSetup);
        setup->emSetup.plan << FrequencyRow{FrequencyRow::Adaptive, 0, 5e9, 200};
        if (!workspace.saveView(library, cell, u"emSetup"_s, error))
            return QString();
    }
    return u"%1:%2:layout"_s.arg(library, cell);
}

} // namespace tarnhost

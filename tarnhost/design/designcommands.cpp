/*
 * Binds host command names and a set of tarnhost_ script built-ins to methods of a private class
 * that work on the workspace and a DesignSession. Each handler wraps the raw values in
 * CommandArguments and checks them against a signature. Where needed, it resolves a
 * library:cell:view design to its board, then edits boards, views, setup files and layout marks,
 * or answers a query. Host commands report failures through fail and return a fixed fallback
 * value; built-ins only set the arguments' error, which the installed wrapper turns into the
 * call's error. Construction installs the handlers and destruction replaces them.
 */
#include "designcommands.h"

#include "cellviewchooser.h"
#include "commandarguments.h"
#include "designedits.h"
#include "designfiles.h"
#include "designname.h"
#include "designsession.h"
#include "emsetupdialog.h"
#include "tarnhost/commands/hostcommands.h"
#include "tarnhost/kicad/boardimport.h"
#include "tarnhost/layout/layoutcanvas.h"
#include "tarnhost/layout/layoutwindow.h"
#include "tarnhost/runtime/tarnhostruntime.h"
#include "tarnhost/workspace/board.h"
#include "tarnhost/workspace/workspace.h"

#include <QApplication>
#include <QHash>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>

#include <algorithm>

namespace tarnhost {

using namespace Qt::StringLiterals;

namespace {

// Fallback answers shared by the handlers; noValue is a default-constructed Value.
const Value noValue;
const Value falseValue = Value::boolean(false);
const Value trueValue = Value::boolean(true);
const Value emptyText = Value::string(QString());
const Value emptyList = Value::list();

Value stringList(const QStringList &strings)
{
    QList<Value> items;
    items.reserve(strings.size());
    for (const QString &text : strings)
        items << Value::string(text);
    return Value::list(items);
}

// QSet has no order, so names are sorted to give callers a stable list.
QStringList sorted(const QSet<QString> &names)
{
    QStringList list(names.cbegin(), names.cend());
    std::sort(list.begin(), list.end());
    return list;
}

QRectF padsArea(const Board &board, const QList<LayoutPin> &pins)
{
    QRectF area;
    for (const LayoutPin &pin : pins)
        area = area.united(board.footprints.at(pin.footprint).pads.at(pin.pad).polygon.boundingRect());
    return area;
}

bool isGuiApplication()
{
    // Dialogs need a QApplication; a run with only a QCoreApplication gets false here.
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

} // namespace

class DesignCommands::Private
{
public:
    explicit Private(DesignSession &session) : m_session(session) {}

    void install();
    void uninstall();

private:
    using Method = Value (Private::*)(CommandArguments &);
    Workspace &workspace() { return m_session.workspace(); }

    // The design named by argument index, with its board; false with the reason in arguments' error.
    bool layoutArgument(CommandArguments &arguments, int index, DesignName *name, Board **board);
    // The view library:cell:view if it is of that type, read; null with the reason in arguments' error.
    CellView *viewOfType(CommandArguments &arguments, const QString &library, const QString &cell,
                         const QString &view, ViewType type);
    // Arguments of that signature whose first names a layout design, with its board.
    bool layoutCommand(CommandArguments &arguments, const char *signature, DesignName *name, Board **board)
    {
        return arguments.accept(signature) && layoutArgument(arguments, 0, name, board);
    }
    // Layout pin names for pin, term and port names: a pin ("U1.3"), a group of pins joined by '_'
    // ("U1.3_U1.5"), or a port of the design's EM model ("P1", grouped "P1_P2").
    bool resolvePins(const DesignName &design, const Board &board, const QStringList &names,
                     QList<LayoutPin> *pins, QStringList *unknown);
    const EmModelView *emModelOf(const DesignName &design);
    QString setupFilePath(const DesignName &design) const;
    bool writeSetupFile(const DesignName &design, const Board &board, QString *error);
    bool rewriteSetupFile(const DesignName &design, const Board &board, QString *error);
    QString ensuredFolder(const QString &path, QString *error);
    // Drops marks of nets, components and pins the design no longer has.
    void pruneMarks(const DesignName &design, const Board &board);
    QWidget *dialogParent();

    // Design and layout
    Value currentDesignName(CommandArguments &arguments);
    Value workDirPath(CommandArguments &arguments);
    Value datasetDirPath(CommandArguments &arguments);
    Value workspaceDirectory(CommandArguments &arguments);
    Value designExist(CommandArguments &arguments);
    Value cellExists(CommandArguments &arguments);
    Value bringDesignToCurrent(CommandArguments &arguments);
    Value createEmptyDesign(CommandArguments &arguments);
    Value deselectAll(CommandArguments &arguments);
    Value openWindow(CommandArguments &arguments);
    Value designLcv(CommandArguments &arguments);
    Value pinCount(CommandArguments &arguments);
    Value openCellViewDialog(CommandArguments &arguments);
    Value views(CommandArguments &arguments);
    // Wizard
    Value writeSetupFileCommand(CommandArguments &arguments);
    Value resetDesign(CommandArguments &arguments);
    Value itemDefs(CommandArguments &arguments);
    Value flattenItemDefs(CommandArguments &arguments);
    Value selectedNetNames(CommandArguments &arguments);
    Value updateNetName(CommandArguments &arguments);
    Value setNetTypeCommand(CommandArguments &arguments);
    Value clearHighlighting(CommandArguments &arguments);
    Value highlightNets(CommandArguments &arguments);
    Value highlightComponents(CommandArguments &arguments);
    Value highlightTerms(CommandArguments &arguments);
    Value selectComponents(CommandArguments &arguments);
    Value updateLayoutView(CommandArguments &arguments);
    Value emSetupViews(CommandArguments &arguments);
    Value emSetupViewFreqPlans(CommandArguments &arguments);
    Value editEmSetupView(CommandArguments &arguments);
    Value editEmSetupViewAlone(CommandArguments &arguments);
    Value deleteObjectsCommand(CommandArguments &arguments);
    Value createOutputCells(CommandArguments &arguments);
    Value createEmViews(CommandArguments &arguments);
    Value openAnalyzer(CommandArguments &arguments);
    // Analyzer
    Value groupedPinInfo(CommandArguments &arguments);
    Value nrOfPorts(CommandArguments &arguments);

    Value editEmSetup(CommandArguments &arguments, const QString &library, const QString &cell, const QString &view);
    // Applies a highlight or selection edit to a design's marks.
    Value highlight(CommandArguments &arguments, QSet<QString> LayoutMarks::*set, int kind);

    // Built-ins
    Value importBoardBuiltIn(CommandArguments &arguments);
    Value designInfo(CommandArguments &arguments);
    Value layoutWindowBuiltIn(CommandArguments &arguments);
    Value selectNets(CommandArguments &arguments);
    Value saveLayoutImage(CommandArguments &arguments);

    // One table entry: the command name as the host or script calls it, and the member that
    // handles it.
    struct Command
    {
        const char *name;
        Method method;
    };
    static const Command commands[];
    static const Command builtIns[];

    DesignSession &m_session;
};

// Host command names and their handlers. install and uninstall both walk this table, so an entry
// here is enough to register a command and to clear it again.
const DesignCommands::Private::Command DesignCommands::Private::commands[] = {
    {"Brisel_getCurrentDesignName", &Private::currentDesignName},
    {"Brisel_getWorkDirPath", &Private::workDirPath},
    {"Brisel_getDatasetDirPath", &Private::datasetDirPath},
    {"host_workspace_directory", &Private::workspaceDirectory},
    {"Brisel_designExist", &Private::designExist},
    {"host_cell_exists", &Private::cellExists},
    {"Brisel_bringDesignToCurrent", &Private::bringDesignToCurrent},
    {"Brisel_createEmptyDesign", &Private::createEmptyDesign},
    {"Brisel_deselectAll", &Private::deselectAll},
    {"host_open_window", &Private::openWindow},
    {"Brisel_getDesignLCV", &Private::designLcv},
    {"Brisel_getPinCount", &Private::pinCount},
    {"Brisel_openCellViewDlg", &Private::openCellViewDialog},
    {"Brisel_getViews", &Private::views},
    {"Brisel_writeSetupFile", &Private::writeSetupFileCommand},
    {"Brisel_resetDesign", &Private::resetDesign},
    {"Brisel_getItemDefs", &Private::itemDefs},
    {"Brisel_flattenItemDefs", &Private::flattenItemDefs},
    {"Brisel_getSelectedNetNames", &Private::selectedNetNames},
    {"Brisel_updateNetName", &Private::updateNetName},
    {"Brisel_setNetType", &Private::setNetTypeCommand},
    {"Brisel_clearHighlighting", &Private::clearHighlighting},
    {"Brisel_highlightNets", &Private::highlightNets},
    {"Brisel_highlightComponents", &Private::highlightComponents},
    {"Brisel_highlightTerms", &Private::highlightTerms},
    {"Brisel_selectComponentsInLayoutView", &Private::selectComponents},
    {"Brisel_updateLayoutView", &Private::updateLayoutView},
    {"Brisel_getEmSetupViews", &Private::emSetupViews},
    {"Brisel_getEmSetupViewFreqPlans", &Private::emSetupViewFreqPlans},
    {"Brisel_editEmSetupView", &Private::editEmSetupView},
    {"emSetupView_editEmSetupView", &Private::editEmSetupViewAlone},
    {"Brisel_deleteObjects", &Private::deleteObjectsCommand},
    {"Brisel_createOutputCells", &Private::createOutputCells},
    {"Brisel_createEmViews", &Private::createEmViews},
    {"Brisel_openAnalyzer_byXmlFileName", &Private::openAnalyzer},
    {"Brisel_circuit_getGroupedPinInfo", &Private::groupedPinInfo},
    {"Brisel_circuit_getNrOfPorts", &Private::nrOfPorts},
};

// Script built-ins; on uninstall they are replaced by an error stub rather than removed.
const DesignCommands::Private::Command DesignCommands::Private::builtIns[] = {
    {"tarnhost_importBoard", &Private::importBoardBuiltIn},
    {"tarnhost_designInfo", &Private::designInfo},
    {"tarnhost_layoutWindow", &Private::layoutWindowBuiltIn},
    {"tarnhost_selectNets", &Private::selectNets},
    {"tarnhost_saveLayoutImage", &Private::saveLayoutImage},
};

void DesignCommands::Private::install()
{
    HostCommands &host = HostCommands::instance();
    for (const Command &command : commands) {
        // name and method are captured by value, and this by pointer. The handlers must therefore
        // not run after Private is gone, which uninstall in the destructor takes care of.
        const QString name = QLatin1String(command.name);
        const Method method = command.method;
        host.setHostHandler(name, [this, name, method](const QList<Value> &values) {
            CommandArguments arguments(name, values);
            // The host gets whatever the method returns; the method reports its own errors through
            // fail.
            return (this->*method)(arguments);
        });
    }
    for (const Command &builtIn : builtIns) {
        const QString name = QLatin1String(builtIn.name);
        const Method method = builtIn.method;
        Runtime::instance().defineFunction(name, [this, name, method](const QList<Value> &values, QString *error) {
            CommandArguments arguments(name, values);
            const Value result = (this->*method)(arguments);
            // Built-in methods leave their reason in the arguments' error instead of calling fail;
            // it becomes "<name>: <reason>" for the runtime.
            if (!arguments.error().isEmpty())
                *error = name + u": "_s + arguments.error();
            return result;
        });
    }
}

void DesignCommands::Private::uninstall()
{
    for (const Command &command : commands)
        HostCommands::instance().setHostHandler(QLatin1String(command.name), nullptr);
    for (const Command &builtIn : builtIns) {
        const QString name = QLatin1String(builtIn.name);
        // Built-ins stay defined after uninstall but answer every call with an error, so scripts
        // get a message instead of reaching a destroyed session.
        Runtime::instance().defineFunction(name, [name](const QList<Value> &, QString *error) {
            *error = name + u": no workspace is open"_s;
            return Value();
        });
    }
}

DesignCommands::DesignCommands(DesignSession &session) : d(std::make_unique<Private>(session))
{
    // The handlers are live as soon as construction ends.
    d->install();
}

DesignCommands::~DesignCommands()
{
    // Runs while d still exists, so no installed lambda keeps a pointer to a destroyed Private.
    d->uninstall();
}

// Helpers

bool DesignCommands::Private::layoutArgument(CommandArguments &arguments, int index, DesignName *name, Board **board)
{
    // A text that does not parse as library:cell:view fails before the session is asked for a
    // board; the session's own reason is passed on when it has no board.
    const QString text = arguments.string(index);
    if (!DesignName::parse(text, name)) {
        arguments.setError(u"\"%1\" is not a design name (library:cell:view)"_s.arg(text));
        return false;
    }
    QString error;
    *board = m_session.board(*name, &error);
    if (!*board)
        arguments.setError(error);
    return *board != nullptr;
}

const EmModelView *DesignCommands::Private::emModelOf(const DesignName &design)
{
    // The design's own EM cell, or the design itself when it is one.
    for (const QString &cell : {design.cell + "_em"_L1, design.cell}) {
        // The cell "<cell>_em" is tried first, then the design's own cell, and the first EM model
        // view that can be read wins. Example: design lib:amp:layout looks in amp_em, then in amp.
        for (const QString &view : workspace().views(design.library, cell, ViewType::EmModel)) {
            if (CellView *model = workspace().view(design.library, cell, view))
                return &model->emModel;
        }
    }
    return nullptr;
}

bool DesignCommands::Private::resolvePins(const DesignName &design, const Board &board, const QStringList &names,
                                          QList<LayoutPin> *pins, QStringList *unknown)
{
    // Each name is matched greedily from the left. At each position the longest pin name that ends
    // at the end of the string or at a '_' is taken. Example: with pins U1.3 and U1.3_A, the name
    // U1.3_A_U1.5 takes U1.3_A, then U1.5. If any position matches nothing, the whole name falls
    // back to ports.
    const QList<LayoutPin> all = layoutPins(board);
    const EmModelView *model = emModelOf(design);
    for (const QString &name : names) {
        // Pin names joined by '_' (pad names may hold '_' too): the longest pin at each place.
        QList<LayoutPin> found;
        qsizetype at = 0;
        while (at < name.size()) {
            const LayoutPin *longest = nullptr;
            for (const LayoutPin &pin : all) {
                const qsizetype end = at + pin.name.size();
                if (QStringView(name).mid(at).startsWith(pin.name) && (end == name.size() || name.at(end) == u'_')
                    && (!longest || pin.name.size() > longest->name.size()))
                    longest = &pin;
            }
            if (!longest) {
                found.clear();
                break;
            }
            found << *longest;
            // The + 1 skips the joining '_'; after the last pin, at moves past the end and ends
            // the loop.
            at += longest->name.size() + 1;
        }
        // In the port fallback, each '_'-separated part that equals a port name adds those of the
        // port's positive and reference pins that exist on the board. Parts that name no port are
        // skipped without an error.
        if (found.isEmpty() && model) {
            for (const QString &part : name.split(u'_')) {
                for (const EmPort &port : model->ports) {
                    if (port.name != part)
                        continue;
                    for (const QString &pinName : port.positivePins + port.referencePins) {
                        const LayoutPin pin = findLayoutPin(board, pinName);
                        if (pin.footprint >= 0)
                            found << pin;
                    }
                }
            }
        }
        // A name that resolves to nothing is listed as unknown, but the pins found for other names
        // are still appended. The result reflects all of unknown, including names a caller put
        // there before.
        if (found.isEmpty())
            *unknown << name;
        *pins << found;
    }
    return unknown->isEmpty();
}

void DesignCommands::Private::pruneMarks(const DesignName &design, const Board &board)
{
    // The marks are copied, filtered and written back whole. Nets and components are checked by
    // index on the board, and pins against the names layoutPins gives now.
    LayoutMarks marks = m_session.marks(design.text());
    QSet<QString> pins;
    for (const LayoutPin &pin : layoutPins(board))
        pins.insert(pin.name);
    for (QSet<QString> *nets : {&marks.highlightedNets, &marks.selectedNets})
        nets->removeIf([&board](const QString &net) { return board.netIndex(net) < 0; });
    for (QSet<QString> *components : {&marks.highlightedComponents, &marks.selectedComponents})
        components->removeIf([&board](const QString &name) { return board.footprintIndex(name) < 0; });
    for (QSet<QString> *marked : {&marks.highlightedPins, &marks.selectedPins})
        marked->removeIf([&pins](const QString &pin) { return !pins.contains(pin); });
    m_session.setMarks(design.text(), marks);
}

CellView *DesignCommands::Private::viewOfType(CommandArguments &arguments, const QString &library,
                                             const QString &cell, const QString &view, ViewType type)
{
    // Names used in the error text; other types fall back to viewTypeWord.
    static const QHash<ViewType, QString> names = {{ViewType::Symbol, u"symbol"_s},
                                                   {ViewType::EmSetup, u"EM setup"_s},
                                                   {ViewType::EmModel, u"EM model"_s}};
    // The type is checked before the view is read, so a missing view or one of another type both
    // give "there is no <type> lib:cell:view".
    if (workspace().viewType(library, cell, view) != type) {
        arguments.setError(u"there is no %1 %2:%3:%4"_s.arg(names.value(type, viewTypeWord(type)), library, cell, view));
        return nullptr;
    }
    QString error;
    CellView *found = workspace().view(library, cell, view, &error);
    if (!found)
        arguments.setError(error);
    return found;
}

QString DesignCommands::Private::ensuredFolder(const QString &path, QString *error)
{
    // The workspace is prepared first; when that fails, its error passes through and no folder is
    // created.
    if (!workspace().prepare(error))
        return QString();
    // QDir::mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(path)) {
        *error = u"cannot create the folder %1"_s.arg(path);
        return QString();
    }
    // A non-empty path means success; the callers treat an empty one as failure.
    return path;
}

QString DesignCommands::Private::setupFilePath(const DesignName &design) const
{
    // Each name part goes through Workspace::fileName, so lib:amp:layout gives
    // <work>/<lib>/<amp>.<layout>.setup.xml, with each part as fileName renders it.
    return u"%1/%2/%3.%4.setup.xml"_s.arg(m_session.workspace().workDirectory(), Workspace::fileName(design.library),
                                           Workspace::fileName(design.cell), Workspace::fileName(design.view));
}

bool DesignCommands::Private::writeSetupFile(const DesignName &design, const Board &board, QString *error)
{
    QList<FrequencyRow> plan;
    bool extend = false;
    // The plan and its extend flag come from the design's EM model when one exists; otherwise an
    // empty plan without extension is written.
    if (const EmModelView *model = emModelOf(design)) {
        plan = model->plan;
        extend = model->extendPlan;
    }
    // The path is the one recorded in the session, which writeSetupFileCommand sets before calling
    // here.
    const QString path = m_session.setupFile(design.text());
    if (!workspace().prepare(error))
        return false;
    return designfiles::writeSetupFile(path, design, board, plan, extend, error);
}

// Only a design that already has a recorded setup file gets it rewritten; with none, this succeeds
// without writing.
bool DesignCommands::Private::rewriteSetupFile(const DesignName &design, const Board &board, QString *error)
{
    // The wizard reads the file again at the path it was given.
    return m_session.setupFile(design.text()).isEmpty() || writeSetupFile(design, board, error);
}

QWidget *DesignCommands::Private::dialogParent()
{
    // A visible layout window is the parent, so dialogs stay over it; otherwise the runtime's main
    // window is used.
    if (LayoutWindow *window = m_session.layoutWindow(); window && window->isVisible())
        return window;
    return Runtime::instance().mainWindow();
}

// Design and layout

Value DesignCommands::Private::currentDesignName(CommandArguments &arguments)
{
    // An empty signature accepts only calls with no arguments.
    if (!arguments.accept(""))
        return arguments.fail(emptyText);
    return Value::string(m_session.currentDesign());
}

Value DesignCommands::Private::workDirPath(CommandArguments &arguments)
{
    QString error;
    // A failed accept leaves error empty, so fail then reports the accept reason.
    const QString path = arguments.accept("") ? ensuredFolder(workspace().workDirectory(), &error) : QString();
    return path.isEmpty() ? arguments.fail(emptyText, error) : Value::string(path);
}

Value DesignCommands::Private::datasetDirPath(CommandArguments &arguments)
{
    QString error;
    const QString path = arguments.accept("") ? ensuredFolder(workspace().datasetDirectory(), &error) : QString();
    // Callers append the dataset's file name directly.
    return path.isEmpty() ? arguments.fail(emptyText, error) : Value::string(path + u'/');
}

Value DesignCommands::Private::workspaceDirectory(CommandArguments &arguments)
{
    QString error;
    const QString path = arguments.accept("") ? ensuredFolder(workspace().directory(), &error) : QString();
    return path.isEmpty() ? arguments.fail(emptyText, error) : Value::string(path);
}

Value DesignCommands::Private::designExist(CommandArguments &arguments)
{
    if (!arguments.accept("S"))
        return arguments.fail(falseValue);
    DesignName name;
    // A name that does not parse, or that names no view of any type, gives false without an error
    // line.
    return Value::boolean(DesignName::parse(arguments.string(0), &name)
                          && workspace().viewType(name.library, name.cell, name.view) != ViewType::None);
}

Value DesignCommands::Private::cellExists(CommandArguments &arguments)
{
    if (!arguments.accept("SS"))
        return arguments.fail(Value::integer(0));
    // The host expects 1 or 0 here rather than a boolean.
    return Value::integer(workspace().hasCell(arguments.string(0), arguments.string(1)) ? 1 : 0);
}

Value DesignCommands::Private::bringDesignToCurrent(CommandArguments &arguments)
{
    if (!arguments.accept("S"))
        return arguments.fail(noValue);
    DesignName name;
    const QString text = arguments.string(0);
    if (!DesignName::parse(text, &name))
        return arguments.fail(noValue, u"\"%1\" is not a design name (library:cell:view)"_s.arg(text));
    const ViewType type = workspace().viewType(name.library, name.cell, name.view);
    if (type == ViewType::None)
        return arguments.fail(noValue, u"there is no design %1"_s.arg(text));
    QString error;
    // Only a layout view is opened in the session; other existing view types succeed without doing
    // anything.
    if (type == ViewType::Layout && !m_session.openDesign(text, &error))
        return arguments.fail(noValue, error);
    return noValue;
}

Value DesignCommands::Private::createEmptyDesign(CommandArguments &arguments)
{
    if (!arguments.accept("SI"))
        return arguments.fail(noValue);
    DesignName name;
    // Each part must also be a valid workspace name, not just parse.
    if (!DesignName::parse(arguments.string(0), &name) || !Workspace::isValidName(name.library)
        || !Workspace::isValidName(name.cell) || !Workspace::isValidName(name.view))
        return arguments.fail(noValue, u"\"%1\" is not a design name (library:cell:view)"_s.arg(arguments.string(0)));
    const ViewType type = viewTypeFromCode(arguments.integer(1));
    if (type == ViewType::None)
        return arguments.fail(noValue, u"%1 is not a view type (1 schematic to 5 EM model)"_s.arg(arguments.integer(1)));
    if (workspace().isReferenceLibrary(name.library))
        return arguments.fail(noValue, u"%1 is a reference library"_s.arg(name.library));
    const ViewType existing = workspace().viewType(name.library, name.cell, name.view);
    // A view that already exists with the requested type counts as success without changes; one of
    // another type at that name fails.
    if (existing == type)
        return noValue;
    if (existing != ViewType::None)
        return arguments.fail(noValue, u"%1 exists as a %2 view"_s.arg(name.text(), viewTypeWord(existing)));
    // The new view is saved right after it is created, and a save failure becomes the call's
    // error.
    workspace().createView(name.library, name.cell, name.view, type);
    QString error;
    if (!workspace().saveView(name.library, name.cell, name.view, &error))
        return arguments.fail(noValue, error);
    return noValue;
}

Value DesignCommands::Private::deselectAll(CommandArguments &arguments)
{
    DesignName name;
    Board *board = nullptr;
    if (!layoutCommand(arguments, "S", &name, &board))
        return arguments.fail(noValue);
    // LayoutMarks is copied, changed and set back as a whole, as every marks edit in this file
    // does.
    LayoutMarks marks = m_session.marks(name.text());
    marks.clearSelection();
    m_session.setMarks(name.text(), marks);
    return noValue;
}

Value DesignCommands::Private::openWindow(CommandArguments &arguments)
{
    if (!arguments.accept("SSS"))
        return arguments.fail(noValue);
    const QString library = arguments.string(0);
    const QString cell = arguments.string(1);
    const QString view = arguments.string(2);
    const ViewType type = workspace().viewType(library, cell, view);
    QString layoutView = view;
    // An EM model has no window of its own, so the layout view it names is opened instead; a model
    // that cannot be read leaves that name empty.
    if (type == ViewType::EmModel) {
        // An EM model opens on its layout, its ports marked.
        CellView *model = workspace().view(library, cell, view);
        layoutView = model ? model->emModel.layoutView : QString();
    } else if (type != ViewType::Layout) {
        return arguments.fail(noValue, type == ViewType::None
                                           ? u"there is no view %1:%2:%3"_s.arg(library, cell, view)
                                           : u"%1:%2:%3 is a %4 view, which has no window"_s.arg(
                                                 library, cell, view, viewTypeWord(type)));
    }
    const DesignName design{library, cell, layoutView};
    QString error;
    if (!m_session.openDesign(design.text(), &error))
        return arguments.fail(noValue, error);
    if (type == ViewType::EmModel) {
        // After opening, the design's highlighting is replaced by every positive and reference pin
        // of the model's ports.
        if (CellView *model = workspace().view(library, cell, view)) {
            LayoutMarks marks = m_session.marks(design.text());
            marks.clearHighlight();
            for (const EmPort &port : model->emModel.ports) {
                for (const QString &pin : port.positivePins + port.referencePins)
                    marks.highlightedPins.insert(pin);
            }
            m_session.setMarks(design.text(), marks);
        }
    }
    return noValue;
}

Value DesignCommands::Private::designLcv(CommandArguments &arguments)
{
    if (!arguments.accept("S"))
        return arguments.fail(noValue);
    DesignName name;
    if (!DesignName::parse(arguments.string(0), &name)
        || workspace().viewType(name.library, name.cell, name.view) == ViewType::None)
        return arguments.fail(noValue, u"there is no design %1"_s.arg(arguments.string(0)));
    // The answer is the three name parts as a list of strings.
    return stringList({name.library, name.cell, name.view});
}

Value DesignCommands::Private::pinCount(CommandArguments &arguments)
{
    const Value failed = Value::integer(-1);
    if (!arguments.accept("S"))
        return arguments.fail(failed);
    // A two-part name is taken as library:cell with the symbol view, so "lib:amp" looks up
    // lib:amp:symbol; any other count of parts fails.
    QStringList parts = arguments.string(0).split(u':');
    if (parts.size() == 2)
        parts << u"symbol"_s;
    if (parts.size() != 3)
        return arguments.fail(failed, u"there is no symbol %1"_s.arg(arguments.string(0)));
    const CellView *symbol = viewOfType(arguments, parts.at(0), parts.at(1), parts.at(2), ViewType::Symbol);
    if (!symbol)
        return arguments.fail(failed);
    return Value::integer(symbol->symbol.pins.size());
}

Value DesignCommands::Private::openCellViewDialog(CommandArguments &arguments)
{
    // The host's answer to a cancelled chooser: no names, and 0.
    const Value cancelled = Value::string(u"0:::"_s);
    if (!arguments.accept(""))
        return arguments.fail(cancelled);
    if (!isGuiApplication())
        return arguments.fail(cancelled, u"the chooser needs the GUI"_s);
    // Preselects the current design's library and cell but no view, so the chooser's preferred
    // view is picked when the cell's views are listed.
    CellViewChooser chooser(workspace(), dialogParent());
    DesignName current;
    if (DesignName::parse(m_session.currentDesign(), &current))
        chooser.select(current.library, current.cell, QString());
    // Cancelling is not an error: the cancelled text comes back without an error line.
    if (chooser.exec() != QDialog::Accepted || chooser.view().isEmpty())
        return cancelled;
    // A chosen view gives "1:library:cell:view".
    return Value::string(u"1:%1:%2:%3"_s.arg(chooser.library(), chooser.cell(), chooser.view()));
}

Value DesignCommands::Private::views(CommandArguments &arguments)
{
    if (!arguments.accept("SSI"))
        return arguments.fail(emptyList);
    const int code = arguments.integer(2);
    const ViewType type = viewTypeFromCode(code);
    // Code 0 means any view; any other code that maps to no type fails.
    if (type == ViewType::None && code != 0)
        return arguments.fail(emptyList, u"%1 is not a view type (0 any, 1 schematic to 5 EM model)"_s.arg(code));
    if (!workspace().hasCell(arguments.string(0), arguments.string(1)))
        return arguments.fail(emptyList, u"there is no cell %1:%2"_s.arg(arguments.string(0), arguments.string(1)));
    return stringList(workspace().views(arguments.string(0), arguments.string(1), type));
}

// Wizard

Value DesignCommands::Private::writeSetupFileCommand(CommandArguments &arguments)
{
    DesignName name;
    Board *board = nullptr;
    if (!layoutCommand(arguments, "S", &name, &board))
        return arguments.fail(emptyText);
    // The new path is recorded in the session before writing, because writeSetupFile takes the
    // path from there.
    const QString path = setupFilePath(name);
    const QString previous = m_session.setupFile(name.text());
    m_session.setSetupFile(name.text(), path);
    QString error;
    if (!writeSetupFile(name, *board, &error)) {
        // A failed write restores the path recorded before, so later rewrites go to the earlier
        // file or to none.
        m_session.setSetupFile(name.text(), previous);
        return arguments.fail(emptyText, error);
    }
    return Value::string(path);
}

Value DesignCommands::Private::resetDesign(CommandArguments &arguments)
{
    DesignName name;
    Board *board = nullptr;
    if (!layoutCommand(arguments, "S", &name, &board))
        return arguments.fail(falseValue);
    // Nets are reset first, then the board is saved and any setup file rewritten, and only then
    // are the marks pruned. The first failure in that chain stops it and is reported.
    resetNets(*board);
    QString error;
    if (!m_session.saveBoard(name, &error) || !rewriteSetupFile(name, *board, &error))
        return arguments.fail(falseValue, error);
    pruneMarks(name, *board);
    return trueValue;
}

Value DesignCommands::Private::itemDefs(CommandArguments &arguments)
{
    DesignName name;
    Board *board = nullptr;
    if (!layoutCommand(arguments, "S", &name, &board))
        return arguments.fail(emptyList);
    return stringList(itemDefinitions(*board));
}

Value DesignCommands::Private::flattenItemDefs(CommandArguments &arguments)
{
    DesignName name;
    Board *board = nullptr;
    if (!layoutCommand(arguments, "S|N", &name, &board))
        return arguments.fail(falseValue);
    QString error;
    // Argument 1 may be NULL or left out, and strings turns either into an empty list for
    // flattenCells.
    if (!flattenCells(*board, arguments.strings(1), &error) || !m_session.saveBoard(name, &error))
        return arguments.fail(falseValue, error);
    return trueValue;
}

Value DesignCommands::Private::selectedNetNames(CommandArguments &arguments)
{
    DesignName name;
    Board *board = nullptr;
    if (!layoutCommand(arguments, "S", &name, &board))
        return arguments.fail(emptyList);
    // Selected nets come from the session's marks, not from the board.
    return stringList(sorted(m_session.marks(name.text()).selectedNets));
}

Value DesignCommands::Private::updateNetName(CommandArguments &arguments)
{
    DesignName name;
    Board *board = nullptr;
    if (!layoutCommand(arguments, "SSS", &name, &board))
        return arguments.fail(falseValue);
    const QString from = arguments.string(1);
    const QString to = arguments.string(2);
    QString error;
    // The net is renamed on the board first; saving and the setup rewrite follow only if the
    // rename succeeds.
    if (!renameNet(*board, from, to, &error))
        return arguments.fail(falseValue, error);
    if (!m_session.saveBoard(name, &error) || !rewriteSetupFile(name, *board, &error))
        return arguments.fail(falseValue, error);
    // Highlighting and selection follow the net.
    LayoutMarks marks = m_session.marks(name.text());
    // Only the sets that held the old name gain the new one.
    for (QSet<QString> *set : {&marks.highlightedNets, &marks.selectedNets}) {
        if (set->remove(from))
            set->insert(to);
    }
    m_session.setMarks(name.text(), marks);
    return trueValue;
}

Value DesignCommands::Private::setNetTypeCommand(CommandArguments &arguments)
{
    DesignName name;
    Board *board = nullptr;
    if (!layoutCommand(arguments, "SSS", &name, &board))
        return arguments.fail(falseValue);
    QString error;
    if (!setNetType(*board, arguments.string(1), arguments.string(2), &error) || !m_session.saveBoard(name, &error)
        || !rewriteSetupFile(name, *board, &error))
        return arguments.fail(falseValue, error);
    return trueValue;
}

Value DesignCommands::Private::clearHighlighting(CommandArguments &arguments)
{
    DesignName name;
    Board *board = nullptr;
    if (!layoutCommand(arguments, "S", &name, &board))
        return arguments.fail(noValue);
    LayoutMarks marks = m_session.marks(name.text());
    marks.clearHighlight();
    m_session.setMarks(name.text(), marks);
    return noValue;
}

// kind: 0 nets, 1 components, 2 pins (terms)
Value DesignCommands::Private::highlight(CommandArguments &arguments, QSet<QString> LayoutMarks::*set, int kind)
{
    DesignName name;
    Board *board = nullptr;
    // Argument 1 lists names to add and argument 2 names to remove; either may be NULL.
    if (!layoutCommand(arguments, "SNN", &name, &board))
        return arguments.fail(noValue);
    QStringList add = arguments.strings(1);
    QStringList remove = arguments.strings(2);
    QStringList unknown;
    for (QStringList *names : {&add, &remove}) {
        // Pin names are resolved through resolvePins and replaced by layout pin names, so a group
        // such as U1.3_U1.5 or a port name becomes several pins. Unknown names are gathered from
        // both lists.
        if (kind == 2) {
            QList<LayoutPin> pins;
            resolvePins(name, *board, *names, &pins, &unknown);
            names->clear();
            for (const LayoutPin &pin : std::as_const(pins))
                *names << pin.name;
            continue;
        }
        for (const QString &item : std::as_const(*names)) {
            // Nets and components are checked by their index on the board.
            if ((kind == 0 ? board->netIndex(item) : board->footprintIndex(item)) < 0)
                unknown << item;
        }
    }
    // Any unknown name fails the whole call before the marks change.
    if (!unknown.isEmpty()) {
        // Indexed by kind, which is 0 to 2.
        static const char *const what[] = {"nets", "components", "pins"};
        return arguments.fail(noValue, u"%1 has no %2 \"%3\""_s.arg(name.text(), QLatin1String(what[kind]),
                                                                      unknown.join("\", \""_L1)));
    }
    LayoutMarks marks = m_session.marks(name.text());
    // Removal runs before adding, so a name in both lists ends up marked.
    for (const QString &item : std::as_const(remove))
        (marks.*set).remove(item);
    for (const QString &item : std::as_const(add))
        (marks.*set).insert(item);
    m_session.setMarks(name.text(), marks);
    return noValue;
}

Value DesignCommands::Private::highlightNets(CommandArguments &arguments)
{
    return highlight(arguments, &LayoutMarks::highlightedNets, 0);
}

Value DesignCommands::Private::highlightComponents(CommandArguments &arguments)
{
    return highlight(arguments, &LayoutMarks::highlightedComponents, 1);
}

Value DesignCommands::Private::highlightTerms(CommandArguments &arguments)
{
    return highlight(arguments, &LayoutMarks::highlightedPins, 2);
}

Value DesignCommands::Private::selectComponents(CommandArguments &arguments)
{
    DesignName name;
    Board *board = nullptr;
    // The arguments are the design, a flag to select, two flags either of which focuses (the
    // second is passed on to focus), and the component names.
    if (!layoutCommand(arguments, "SBBBL", &name, &board))
        return arguments.fail(noValue);
    const QStringList names = arguments.strings(4);
    QStringList unknown;
    QRectF area;
    // The focus area unites the bounding boxes of all pads of the named components.
    for (const QString &component : names) {
        const int index = board->footprintIndex(component);
        if (index < 0) {
            unknown << component;
            continue;
        }
        for (const Pad &pad : board->footprints.at(index).pads)
            area = area.united(pad.polygon.boundingRect());
    }
    if (!unknown.isEmpty())
        return arguments.fail(noValue, u"%1 has no components \"%2\""_s.arg(name.text(), unknown.join("\", \""_L1)));
    if (arguments.boolean(1)) {
        LayoutMarks marks = m_session.marks(name.text());
        // Selection replaces the selected components with exactly these names.
        marks.selectedComponents = QSet<QString>(names.cbegin(), names.cend());
        m_session.setMarks(name.text(), marks);
    }
    if (arguments.boolean(2) || arguments.boolean(3))
        m_session.focus(name.text(), area, arguments.boolean(3));
    return noValue;
}

Value DesignCommands::Private::updateLayoutView(CommandArguments &arguments)
{
    DesignName name;
    Board *board = nullptr;
    // The arguments are the design, a select flag, two focus flags, a front-layer flag and the pin
    // names.
    if (!layoutCommand(arguments, "SBBBBL", &name, &board))
        return arguments.fail(noValue);
    QList<LayoutPin> pins;
    QStringList unknown;
    // Unlike highlight, any unknown pin fails here before anything changes.
    if (!resolvePins(name, *board, arguments.strings(5), &pins, &unknown))
        return arguments.fail(noValue, u"%1 has no pins \"%2\""_s.arg(name.text(), unknown.join("\", \""_L1)));
    LayoutMarks marks = m_session.marks(name.text());
    // Selected pins are replaced by the resolved pins, not added to.
    if (arguments.boolean(1)) {
        marks.selectedPins.clear();
        for (const LayoutPin &pin : std::as_const(pins))
            marks.selectedPins.insert(pin.name);
    }
    // The fourth flag brings the pins' layer to the front.
    if (arguments.boolean(4) && !pins.isEmpty())
        marks.frontLayer = board->footprints.at(pins.first().footprint).pads.at(pins.first().pad).layers.value(0);
    // One write stores both the selection and the front layer. The layer is the first one of the
    // first resolved pin's pad, and value(0) gives an empty name for a pad with no layers.
    m_session.setMarks(name.text(), marks);
    // The focus area covers the pads of the resolved pins; with no pins it is an empty rectangle.
    if (arguments.boolean(2) || arguments.boolean(3))
        m_session.focus(name.text(), padsArea(*board, pins), arguments.boolean(3));
    return noValue;
}

Value DesignCommands::Private::emSetupViews(CommandArguments &arguments)
{
    DesignName name;
    Board *board = nullptr;
    if (!layoutCommand(arguments, "S", &name, &board))
        return arguments.fail(emptyList);
    // EM setup views are looked up on the design's own cell, not on its _em cell.
    return stringList(workspace().views(name.library, name.cell, ViewType::EmSetup));
}

Value DesignCommands::Private::emSetupViewFreqPlans(CommandArguments &arguments)
{
    if (!arguments.accept("SSS"))
        return arguments.fail(emptyList);
    const CellView *setup =
        viewOfType(arguments, arguments.string(0), arguments.string(1), arguments.string(2), ViewType::EmSetup);
    if (!setup)
        return arguments.fail(emptyList);
    QList<Value> rows;
    // Each plan row comes back as a list of texts from frequencyRowTexts.
    for (const QStringList &row : frequencyRowTexts(setup->emSetup.plan))
        rows << stringList(row);
    return Value::list(rows);
}

Value DesignCommands::Private::editEmSetup(CommandArguments &arguments, const QString &library, const QString &cell,
                                           const QString &view)
{
    CellView *setup = viewOfType(arguments, library, cell, view, ViewType::EmSetup);
    if (!setup)
        return arguments.fail(falseValue);
    if (!isGuiApplication())
        return arguments.fail(falseValue, u"the EM setup editor needs the GUI"_s);
    QString error;
    // The view's plan is replaced only after the dialog is accepted, and then saved; a cancel
    // returns false without an error line.
    EmSetupDialog dialog(u"%1:%2:%3"_s.arg(library, cell, view), setup->emSetup.plan, dialogParent());
    if (dialog.exec() != QDialog::Accepted)
        return falseValue;
    setup->emSetup.plan = dialog.plan();
    if (!workspace().saveView(library, cell, view, &error))
        return arguments.fail(falseValue, error);
    return trueValue;
}

Value DesignCommands::Private::editEmSetupView(CommandArguments &arguments)
{
    // The fourth and fifth arguments are checked for type but not used.
    if (!arguments.accept("SSSSI"))
        return arguments.fail(falseValue);
    return editEmSetup(arguments, arguments.string(0), arguments.string(1), arguments.string(2));
}

Value DesignCommands::Private::editEmSetupViewAlone(CommandArguments &arguments)
{
    if (!arguments.accept("SSS"))
        return arguments.fail(falseValue);
    return editEmSetup(arguments, arguments.string(0), arguments.string(1), arguments.string(2));
}

Value DesignCommands::Private::deleteObjectsCommand(CommandArguments &arguments)
{
    DesignName name;
    Board *board = nullptr;
    if (!layoutCommand(arguments, "SNNN", &name, &board))
        return arguments.fail(falseValue);
    QString error;
    // Arguments 1 to 3 are three name lists, each NULL or a list of strings, passed on as they are
    // to deleteObjects.
    if (!deleteObjects(*board, arguments.strings(1), arguments.strings(2), arguments.strings(3), &error)
        || !m_session.saveBoard(name, &error) || !rewriteSetupFile(name, *board, &error))
        return arguments.fail(falseValue, error);
    // Marks of deleted nets, components and pins are dropped only after the board and setup file
    // are saved.
    pruneMarks(name, *board);
    return trueValue;
}

Value DesignCommands::Private::createOutputCells(CommandArguments &arguments)
{
    DesignName name;
    Board *board = nullptr;
    if (!layoutCommand(arguments, "S", &name, &board))
        return arguments.fail(emptyText);
    // The output cells live in "<cell>_em" next to the design cell.
    const QString emCell = name.cell + "_em"_L1;
    QString error;
    if (!workspace().prepare(&error))
        return arguments.fail(emptyText, error);
    const QString stateFile = u"%1/%2/%3.xml"_s.arg(workspace().workDirectory(), Workspace::fileName(name.library),
                                                     Workspace::fileName(emCell));
    // The new EM model holds only its state file path. The state file is written before any view
    // is created, so no view is created when that write fails.
    EmModelView model;
    model.stateFile = stateFile;
    if (!designfiles::writeStateFile(stateFile, name, *board, emCell, model, &error))
        return arguments.fail(emptyText, error);

    CellView *layout = workspace().createView(name.library, emCell, u"layout"_s, ViewType::Layout);
    // The _em layout view gets its own copy of the board.
    layout->board = std::make_shared<Board>(*board);
    workspace().createView(name.library, emCell, u"emModel"_s, ViewType::EmModel)->emModel = model;
    workspace().createView(name.library, emCell, u"symbol"_s, ViewType::Symbol);
    CellView *schematic = workspace().createView(name.library, name.cell, u"schematic"_s, ViewType::Schematic);
    // One instance of the _em cell is added to the design's schematic, with its last two fields
    // empty.
    schematic->schematic.instances << SchematicInstance{designfiles::emInstanceName(emCell),
                                                        name.library + u':' + emCell, {}, {}};
    // The four views are saved in turn; the first failure stops the loop and is reported, and the
    // views saved before it stay saved.
    for (const auto &[cell, view] : {std::pair(emCell, u"layout"_s), std::pair(emCell, u"emModel"_s),
                                     std::pair(emCell, u"symbol"_s), std::pair(name.cell, u"schematic"_s)}) {
        if (!workspace().saveView(name.library, cell, view, &error))
            return arguments.fail(emptyText, error);
    }
    return Value::string(stateFile);
}

Value DesignCommands::Private::createEmViews(CommandArguments &arguments)
{
    DesignName name;
    Board *board = nullptr;
    // The arguments are the design, the EM setup name, the port list, the frequency plan list and
    // the extend flag.
    if (!layoutCommand(arguments, "SSPPB", &name, &board))
        return arguments.fail(falseValue);
    const QString emCell = name.cell + "_em"_L1;
    const QString setupName = arguments.string(1);
    // createOutputCells must have run first, because the _em model view has to exist already.
    if (workspace().viewType(name.library, emCell, u"emModel"_s) != ViewType::EmModel)
        return arguments.fail(falseValue, u"%1 has no output cells; create them first"_s.arg(name.text()));
    if (workspace().viewType(name.library, name.cell, setupName) != ViewType::EmSetup)
        return arguments.fail(falseValue, u"there is no EM setup %1:%2:%3"_s.arg(name.library, name.cell, setupName));

    // Each port: list(list(positive pins...), list(reference pins...)).
    QList<EmPort> ports;
    QStringList unknown;
    for (const Value &entry : arguments.value(2).toList()) {
        const QList<Value> sides = entry.toList();
        // The positive side must hold at least one pin; the reference side may be empty.
        if (!entry.isList() || sides.size() != 2 || !isStringList(sides.at(0)) || !isStringList(sides.at(1))
            || sides.at(0).toList().isEmpty())
            return arguments.fail(falseValue, u"port %1 is not list(list(pin, ...), list(pin, ...))"_s.arg(ports.size() + 1));
        EmPort port;
        // Ports are numbered from 1 in list order and named P<number>, so the third port is P3.
        port.number = int(ports.size()) + 1;
        port.name = u"P%1"_s.arg(port.number);
        for (int side = 0; side < 2; ++side) {
            for (const Value &pin : sides.at(side).toList()) {
                // Unknown pins are gathered across all ports, so the error names them all at once.
                if (findLayoutPin(*board, pin.toString()).footprint < 0)
                    unknown << pin.toString();
                (side == 0 ? port.positivePins : port.referencePins) << pin.toString();
            }
        }
        ports << port;
    }
    if (!unknown.isEmpty())
        return arguments.fail(falseValue, u"%1 has no pins \"%2\""_s.arg(name.text(), unknown.join("\", \""_L1)));
    QList<FrequencyRow> plan;
    QString error;
    // The plan is parsed with the row layout frequencyRowsFromValue takes.
    if (!frequencyRowsFromValue(arguments.value(3), &plan, &error))
        return arguments.fail(falseValue, error);

    CellView *modelView = workspace().view(name.library, emCell, u"emModel"_s, &error);
    if (!modelView)
        return arguments.fail(falseValue, error);
    // A copy of the model is edited, and it is stored back only after its state file is written,
    // so a failed write leaves the view's model as it was.
    EmModelView model = modelView->emModel;
    model.emSetup = setupName;
    model.extendPlan = arguments.boolean(4);
    model.plan = plan;
    model.ports = ports;
    // A model with no state file path gets the one createOutputCells would have given.
    if (model.stateFile.isEmpty()) {
        model.stateFile = u"%1/%2/%3.xml"_s.arg(workspace().workDirectory(), Workspace::fileName(name.library),
                                                Workspace::fileName(emCell));
    }
    if (!designfiles::writeStateFile(model.stateFile, name, *board, emCell, model, &error))
        return arguments.fail(falseValue, error);
    modelView->emModel = model;

    // Each port adds a pin to the _em symbol and a pin to the schematic instance, bound to the net
    // of the port's first positive pin.
    CellView *symbol = workspace().createView(name.library, emCell, u"symbol"_s, ViewType::Symbol);
    CellView *schematic = workspace().createView(name.library, name.cell, u"schematic"_s, ViewType::Schematic);
    SchematicInstance instance{designfiles::emInstanceName(emCell), name.library + u':' + emCell, {}, {}};
    for (const EmPort &port : std::as_const(ports)) {
        symbol->symbol.pins << port.name;
        const LayoutPin first = findLayoutPin(*board, port.positivePins.first());
        // Every port has at least one positive pin and all its pins were found on the board above,
        // so the first one's footprint and pad indices are used directly.
        instance.pins << SchematicPin{port.name, board->netName(board->footprints.at(first.footprint).pads.at(first.pad).net)};
    }
    schematic->schematic.instances << instance;
    for (const auto &[cell, view] : {std::pair(emCell, u"emModel"_s), std::pair(emCell, u"symbol"_s),
                                     std::pair(name.cell, u"schematic"_s)}) {
        if (!workspace().saveView(name.library, cell, view, &error))
            return arguments.fail(falseValue, error);
    }
    return trueValue;
}

Value DesignCommands::Private::openAnalyzer(CommandArguments &arguments)
{
    if (!arguments.accept("S"))
        return arguments.fail(noValue);
    const QString path = arguments.string(0);
    if (!QFileInfo(path).isFile())
        return arguments.fail(noValue, u"there is no state file %1"_s.arg(path));
    // Only the existence of the file is checked here; the file itself is handed to the analyzer
    // command.
    return HostCommands::openAnalyzerByXmlFileName({Value::string(path)});
}

// Analyzer

Value DesignCommands::Private::groupedPinInfo(CommandArguments &arguments)
{
    if (!arguments.accept("SSSS"))
        return arguments.fail(emptyList);
    // Argument 1 is checked as a string but not used; the model is found from arguments 0, 2 and
    // 3.
    const CellView *model =
        viewOfType(arguments, arguments.string(0), arguments.string(2), arguments.string(3), ViewType::EmModel);
    if (!model)
        return arguments.fail(emptyList);
    // One group per port, holding the term that stands for it in the design's schematic.
    QList<Value> groups;
    for (const EmPort &port : model->emModel.ports)
        groups << stringList({port.name});
    return Value::list(groups);
}

Value DesignCommands::Private::nrOfPorts(CommandArguments &arguments)
{
    if (!arguments.accept("SSS"))
        return arguments.fail(Value::integer(0));
    const CellView *model =
        viewOfType(arguments, arguments.string(0), arguments.string(1), arguments.string(2), ViewType::EmModel);
    if (!model)
        return arguments.fail(Value::integer(0));
    return Value::integer(model->emModel.ports.size());
}

// Built-ins: a failure sets the arguments' error, which the call reports.

Value DesignCommands::Private::importBoardBuiltIn(CommandArguments &arguments)
{
    // The signature takes two required strings and an optional third; a missing third reads as an
    // empty string. A failed accept leaves its reason in the arguments' error, which the built-in
    // wrapper reports.
    if (!arguments.accept("SS|S"))
        return noValue;
    QString error;
    // importBoard gives the new design's name, or an empty text with the reason in error.
    const QString design = importBoard(workspace(), arguments.string(0), arguments.string(1), arguments.string(2), &error);
    if (design.isEmpty()) {
        arguments.setError(error);
        return noValue;
    }
    return Value::string(design);
}

Value DesignCommands::Private::designInfo(CommandArguments &arguments)
{
    DesignName name;
    Board *board = nullptr;
    if (!layoutCommand(arguments, "S", &name, &board))
        return noValue;
    // Each entry is a two-item list of key and value.
    const auto entry = [](const char *key, const Value &value) {
        return Value::list({Value::string(QLatin1String(key)), value});
    };
    int fills = 0;
    // fills counts every fill of every zone.
    for (const Zone &zone : std::as_const(board->zones))
        fills += int(zone.fills.size());
    return Value::list({entry("nets", Value::integer(board->nets.size())),
                        entry("footprints", Value::integer(board->footprints.size())),
                        entry("pads", Value::integer(board->padCount())),
                        entry("pins", Value::integer(layoutPins(*board).size())),
                        entry("tracks", Value::integer(board->tracks.size())),
                        entry("vias", Value::integer(board->vias.size())),
                        entry("zones", Value::integer(board->zones.size())),
                        entry("fills", Value::integer(fills)),
                        entry("copperLayers", stringList(board->copperLayers))});
}

Value DesignCommands::Private::layoutWindowBuiltIn(CommandArguments &arguments)
{
    if (!arguments.accept(""))
        return noValue;
    // Without a layout window, which the message ties to a run without the GUI, the built-in
    // fails.
    LayoutWindow *window = m_session.layoutWindow();
    if (!window) {
        arguments.setError(u"there is no layout window without the GUI"_s);
        return noValue;
    }
    return Runtime::instance().windowValue(window);
}

Value DesignCommands::Private::selectNets(CommandArguments &arguments)
{
    // The arguments are the net names and an optional flag that holds Ctrl from the first click
    // on, so the existing selection is added to.
    if (!arguments.accept("L|B"))
        return noValue;
    LayoutWindow *window = m_session.layoutWindow();
    DesignName name;
    Board *board = nullptr;
    QString error;
    // The session's current design must parse and resolve to a board; which message is set depends
    // only on whether a window exists.
    if (!window || !DesignName::parse(m_session.currentDesign(), &name) || !(board = m_session.board(name, &error))) {
        arguments.setError(window ? u"no design is open in the layout window"_s
                                  : u"there is no layout window without the GUI"_s);
        return noValue;
    }
    const QStringList nets = arguments.strings(0);
    QStringList unknown;
    for (const QString &net : nets) {
        if (board->netIndex(net) < 0)
            unknown << net;
    }
    if (!unknown.isEmpty()) {
        arguments.setError(u"%1 has no nets \"%2\""_s.arg(name.text(), unknown.join("\", \""_L1)));
        return noValue;
    }
    window->show();
    LayoutCanvas *canvas = window->canvas();
    // A person clicks on each net's copper, zooming in when it is too small to hit, with Ctrl after the first.
    for (qsizetype i = 0; i < nets.size(); ++i) {
        QPointF point;
        if (!canvas->clickablePoint(nets.at(i), &point)) {
            arguments.setError(u"net \"%1\" has no copper to click on"_s.arg(nets.at(i)));
            return noValue;
        }
        // Board coordinates are mapped to the widget. If the point lies outside the canvas or
        // another net is under it, the canvas shows a 2 by 2 area around the point and the mapping
        // is redone.
        QPoint position = canvas->boardToWidget().map(point).toPoint();
        if (!canvas->rect().contains(position) || canvas->netAt(position) != nets.at(i)) {
            canvas->showArea(QRectF(point - QPointF(1, 1), QSizeF(2, 2)), true);
            position = canvas->boardToWidget().map(point).toPoint();
        }
        // Without Ctrl the first click replaces the selection; every later click holds Ctrl to add
        // its net.
        const Qt::KeyboardModifiers modifiers =
            i > 0 || arguments.boolean(1) ? Qt::ControlModifier : Qt::NoModifier;
        const QPointF global = canvas->mapToGlobal(QPointF(position));
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(position), global, Qt::LeftButton, Qt::LeftButton, modifiers);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(position), global, Qt::LeftButton, Qt::NoButton,
                            modifiers);
        // sendEvent delivers the press and the release at once, before the next net is handled.
        QCoreApplication::sendEvent(canvas, &press);
        QCoreApplication::sendEvent(canvas, &release);
    }
    // The answer is what the clicks left selected, read back from the session's marks.
    return stringList(sorted(m_session.marks(name.text()).selectedNets));
}

Value DesignCommands::Private::saveLayoutImage(CommandArguments &arguments)
{
    if (!arguments.accept("S"))
        return noValue;
    LayoutWindow *window = m_session.layoutWindow();
    if (!window) {
        arguments.setError(u"there is no layout window without the GUI"_s);
        return noValue;
    }
    const QString file = arguments.string(0);
    // The window is grabbed as it is drawn and written as PNG whatever the file's extension.
    if (!window->grab().save(file, "PNG")) {
        arguments.setError(u"cannot write %1"_s.arg(file));
        return noValue;
    }
    return trueValue;
}

} // namespace tarnhost

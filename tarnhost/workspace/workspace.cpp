/*
 * Keeps an in-memory index of libraries, cells and views that mirrors the folder tree
 * libraries/<library>/<cell>/<view>.<type word> under one directory, with names percent-encoded.
 * The constructor scans the tree once and records only each view's type. view() then loads a
 * view's JSON on first use and caches it in its entry, while createView makes an entry that exists
 * only in memory. saveView writes cached data atomically, after preparing the folders and writing
 * symbol files for the built-in reference cells, which also exist only in memory until then.
 * Saving and removing emit viewChanged.
 */
#include "workspace.h"

#include "board.h"
#include "cellviewjson.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

namespace tarnhost {

namespace {

using namespace Qt::StringLiterals;

const auto librariesFolder = "libraries"_L1;

// File names keep names readable; what a file system can't hold is percent-encoded.
QString encodedName(const QString &name)
{
    // Besides the listed characters, only letters, digits and "-._~" stay as they are. '/', ':',
    // '%' and the rest are encoded, so "a/b" becomes "a%2Fb".
    QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(name, " +()[]#,=@&!"));
    // A leading dot is encoded so that ".", ".." and dot-prefixed names still get ordinary
    // folders; "..x" becomes "%2E.x".
    if (encoded.startsWith(u'.'))
        encoded.replace(0, 1, "%2E"_L1);
    return encoded;
}

QString decodedName(const QString &fileName)
{
    // Undoes encodedName, including the leading %2E.
    return QUrl::fromPercentEncoding(fileName.toLatin1());
}

// A built-in cell of a reference library: its library and cell names and the pins of its symbol.
struct ReferenceCell
{
    const char *library;
    const char *cell;
    QStringList pins;
};

// The static list is built once, on the first call.
const QList<ReferenceCell> &referenceCells()
{
    static const QList<ReferenceCell> cells = {
        {"tora_sources", "V_DC", {u"P1"_s, u"P2"_s}},
        {"tora_sources", "I_AC", {u"P1"_s, u"P2"_s}},
        {"tora_simulation", "Term", {u"P1"_s, u"P2"_s}},
        {"tora_rflib", "R", {u"P1"_s, u"P2"_s}},
        {"tora_rflib", "L", {u"P1"_s, u"P2"_s}},
        {"tora_rflib", "C", {u"P1"_s, u"P2"_s}},
        {"tora_rflib", "GROUND", {u"P1"_s}},
        {"tora_datacmps", "Z1P_Eqn", {u"P1"_s, u"P2"_s}},
    };
    return cells;
}

} // namespace

// Scanning before adding references lets a symbol file on disk win over the built-in pins, because
// addReferenceLibraries skips cells that already have a "symbol" view.
Workspace::Workspace(const QString &directory, QObject *parent)
    : QObject(parent), m_directory(QDir::cleanPath(QDir(directory).absolutePath()))
{
    scan();
    addReferenceLibraries();
}

Workspace::~Workspace() = default;

QString Workspace::defaultDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/tarnhost/workspace"_L1;
}

QString Workspace::fileName(const QString &name)
{
    return encodedName(name);
}

// Rejects blank names, names holding ':' (which separates the parts of "library:cell" references),
// and the two directory names.
bool Workspace::isValidName(const QString &name)
{
    return !name.trimmed().isEmpty() && !name.contains(u':') && name != "."_L1 && name != ".."_L1;
}

QString Workspace::workDirectory() const
{
    return m_directory + "/work"_L1;
}

QString Workspace::datasetDirectory() const
{
    return m_directory + "/data"_L1;
}

// Does its work only until it first succeeds: it makes the libraries, work and data folders, then
// writes each reference cell's symbol that has no file yet. m_prepared is set before the loop
// because saveView calls prepare again, and the flag makes that inner call return at once. If any
// step fails the flag is reset, so a later call retries.
bool Workspace::prepare(QString *error)
{
    if (m_prepared)
        return true;
    for (const QString &folder : {m_directory + u'/' + librariesFolder, workDirectory(), datasetDirectory()}) {
        if (!QDir().mkpath(folder)) {
            *error = u"cannot create the folder %1"_s.arg(folder);
            return false;
        }
    }
    m_prepared = true;
    for (const ReferenceCell &cell : referenceCells()) {
        const QString library = QLatin1String(cell.library);
        const QString name = QLatin1String(cell.cell);
        // viewFile takes the extension from the cached entry's type. Reference entries are Symbol,
        // so this checks and writes the .symbol file.
        if (!QFile::exists(viewFile(library, name, u"symbol"_s)) && !saveView(library, name, u"symbol"_s, error)) {
            m_prepared = false;
            return false;
        }
    }
    return true;
}

void Workspace::scan()
{
    // A missing libraries folder yields no entries, which leaves only the reference cells.
    const QDir root(m_directory + u'/' + librariesFolder);
    for (const QString &libraryFolder : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDir libraryDir(root.filePath(libraryFolder));
        // operator[] creates the library even when its folder holds no cells. In the same way,
        // each cell folder becomes a cell, possibly with no views.
        Library &library = m_libraries[decodedName(libraryFolder)];
        for (const QString &cellFolder : libraryDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QDir cellDir(libraryDir.filePath(cellFolder));
            Cell &cell = library[decodedName(cellFolder)];
            for (const QFileInfo &file : cellDir.entryInfoList(QDir::Files)) {
                // Files whose suffix is not a view type word are skipped. The view name is the
                // decoded file name before its last dot.
                const ViewType type = viewTypeFromWord(file.suffix());
                if (type == ViewType::None)
                    continue;
                auto entry = std::make_shared<Entry>();
                entry->type = type;
                // Entries get no data here; view() reads the file on demand.
                cell.insert(decodedName(file.completeBaseName()), entry);
            }
        }
    }
}

void Workspace::addReferenceLibraries()
{
    for (const ReferenceCell &reference : referenceCells()) {
        // operator[] creates the reference library and cell when they are absent.
        Cell &cell = m_libraries[QLatin1String(reference.library)][QLatin1String(reference.cell)];
        if (cell.contains(u"symbol"_s))
            continue;
        auto entry = std::make_shared<Entry>();
        entry->type = ViewType::Symbol;
        entry->data = std::make_unique<CellView>();
        entry->data->type = ViewType::Symbol;
        entry->data->symbol.pins = reference.pins;
        cell.insert(u"symbol"_s, entry);
    }
}

QStringList Workspace::libraries() const
{
    return m_libraries.keys();
}

QStringList Workspace::cells(const QString &library) const
{
    return m_libraries.value(library).keys();
}

QStringList Workspace::views(const QString &library, const QString &cell, ViewType type) const
{
    QStringList names;
    // value() gives an empty Cell for an unknown library or cell, so the result is an empty list,
    // not an error.
    const Cell views = m_libraries.value(library).value(cell);
    for (auto it = views.cbegin(); it != views.cend(); ++it) {
        if (type == ViewType::None || it.value()->type == type)
            names << it.key();
    }
    return names;
}

bool Workspace::hasCell(const QString &library, const QString &cell) const
{
    const auto found = m_libraries.constFind(library);
    return found != m_libraries.cend() && found->contains(cell);
}

// The returned pointer belongs to the shared entry. Do not keep it past a createView that replaces
// that view or a removeView that drops it.
Workspace::Entry *Workspace::entry(const QString &library, const QString &cell, const QString &view) const
{
    const auto foundLibrary = m_libraries.constFind(library);
    if (foundLibrary == m_libraries.cend())
        return nullptr;
    const auto foundCell = foundLibrary->constFind(cell);
    if (foundCell == foundLibrary->cend())
        return nullptr;
    const auto foundView = foundCell->constFind(view);
    return foundView == foundCell->cend() ? nullptr : foundView->get();
}

ViewType Workspace::viewType(const QString &library, const QString &cell, const QString &view) const
{
    const Entry *found = entry(library, cell, view);
    return found ? found->type : ViewType::None;
}

bool Workspace::isReferenceLibrary(const QString &library) const
{
    for (const ReferenceCell &cell : referenceCells()) {
        if (library == QLatin1String(cell.library))
            return true;
    }
    return false;
}

QString Workspace::viewFile(const QString &library, const QString &cell, const QString &view) const
{
    // The extension comes from the stored type. For an unknown view the word is empty, so the name
    // ends in '.'.
    const ViewType type = viewType(library, cell, view);
    return u"%1/%2/%3/%4/%5.%6"_s.arg(m_directory, librariesFolder, encodedName(library), encodedName(cell),
                                      encodedName(view), viewTypeWord(type));
}

// Here error may be null, unlike in saveView and removeView. A cached view is returned without
// rereading its file, so changes made on disk after the first load are not seen.
CellView *Workspace::view(const QString &library, const QString &cell, const QString &view, QString *error)
{
    Entry *found = entry(library, cell, view);
    if (!found) {
        if (error)
            *error = u"there is no view %1:%2:%3"_s.arg(library, cell, view);
        return nullptr;
    }
    if (found->data)
        return found->data.get();
    const QString path = viewFile(library, cell, view);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = u"cannot read %1: %2"_s.arg(path, file.errorString());
        return nullptr;
    }
    auto data = std::make_unique<CellView>();
    QString reason;
    // Parsing into a separate object means a failed read leaves the entry unloaded, and the next
    // call tries the file again.
    if (!cellViewFromJson(file.readAll(), found->type, data.get(), &reason)) {
        if (error)
            *error = u"%1: %2"_s.arg(path, reason);
        return nullptr;
    }
    found->data = std::move(data);
    return found->data.get();
}

// Always replaces any existing entry with a fresh empty view, dropping unsaved data of the same
// name; nothing is written until saveView. A layout gets an empty board so callers can edit it at
// once.
CellView *Workspace::createView(const QString &library, const QString &cell, const QString &view, ViewType type)
{
    auto created = std::make_shared<Entry>();
    created->type = type;
    created->data = std::make_unique<CellView>();
    created->data->type = type;
    if (type == ViewType::Layout)
        created->data->board = std::make_shared<Board>();
    // A view of another type leaves a file under its old extension behind.
    if (const Entry *old = entry(library, cell, view); old && old->type != type)
        QFile::remove(viewFile(library, cell, view));
    m_libraries[library][cell].insert(view, created);
    return created->data.get();
}

bool Workspace::saveView(const QString &library, const QString &cell, const QString &view, QString *error)
{
    Entry *found = entry(library, cell, view);
    if (!found || !found->data) {
        *error = u"there is no view %1:%2:%3 to save"_s.arg(library, cell, view);
        return false;
    }
    // prepare runs before the path is built so the folders and reference symbols exist; it may
    // itself call saveView for those symbols.
    if (!prepare(error))
        return false;
    const QString path = viewFile(library, cell, view);
    // Creates the library and cell folders; the open below reports any failure to create them.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = u"cannot write %1: %2"_s.arg(path, file.errorString());
        return false;
    }
    file.write(cellViewToJson(*found->data));
    if (!file.commit()) {
        *error = u"cannot write %1: %2"_s.arg(path, file.errorString());
        return false;
    }
    emit viewChanged(library, cell, view);
    return true;
}

bool Workspace::removeView(const QString &library, const QString &cell, const QString &view, QString *error)
{
    if (!entry(library, cell, view)) {
        *error = u"there is no view %1:%2:%3"_s.arg(library, cell, view);
        return false;
    }
    // A view whose file was never saved is removed from memory without error.
    const QString path = viewFile(library, cell, view);
    if (QFile::exists(path) && !QFile::remove(path)) {
        *error = u"cannot remove %1"_s.arg(path);
        return false;
    }
    // Only the view is dropped. Its cell and library stay listed even when empty, and their
    // folders stay on disk.
    m_libraries[library][cell].remove(view);
    emit viewChanged(library, cell, view);
    return true;
}

// None maps to an empty string, which viewTypeFromWord never matches because it tries only the
// five real types.
QString viewTypeWord(ViewType type)
{
    switch (type) {
    case ViewType::Schematic:
        return u"schematic"_s;
    case ViewType::Symbol:
        return u"symbol"_s;
    case ViewType::Layout:
        return u"layout"_s;
    case ViewType::EmSetup:
        return u"emsetup"_s;
    case ViewType::EmModel:
        return u"emmodel"_s;
    case ViewType::None:
        break;
    }
    return QString();
}

ViewType viewTypeFromWord(const QString &word)
{
    for (ViewType type : {ViewType::Schematic, ViewType::Symbol, ViewType::Layout, ViewType::EmSetup,
                          ViewType::EmModel}) {
        if (viewTypeWord(type) == word)
            return type;
    }
    return ViewType::None;
}

ViewType viewTypeFromCode(int code)
{
    // Codes 1 to 5 convert directly because the enum values equal the host codes; 0 and every
    // other code give None.
    return code >= int(ViewType::Schematic) && code <= int(ViewType::EmModel) ? ViewType(code) : ViewType::None;
}

} // namespace tarnhost

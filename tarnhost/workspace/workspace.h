#pragma once

#include "tarnhost/workspace/cellview.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace tarnhost {

// The host's workspace: libraries of cells, each cell with its views, kept in a folder that a person can
// browse (libraries/<library>/<cell>/<view>.<type>, JSON inside), next to the work and dataset folders.
// Views are read from disk when first asked for and written when saved. The reference libraries that
// circuits name (tora_sources, tora_simulation, tora_rflib, tora_datacmps) are always there.
//
// Names are texts; a design is named "library:cell:view". A library, cell or view name is not empty
// and holds no ':'.
class Workspace : public QObject
{
    Q_OBJECT

public:
    explicit Workspace(const QString &directory, QObject *parent = nullptr);
    ~Workspace() override;

    // Under the user's data folder: ~/.local/share/tarnhost/workspace.
    static QString defaultDirectory();
    static bool isValidName(const QString &name);
    // A name as a file or folder name: readable, with what a file system can't hold percent-encoded.
    static QString fileName(const QString &name);

    QString directory() const { return m_directory; }
    QString workDirectory() const;     // <directory>/work, where setup and state files go
    QString datasetDirectory() const;  // <directory>/data, where datasets go
    // Creates the folders and writes the reference libraries, once; nothing is written before.
    bool prepare(QString *error);

    QStringList libraries() const;
    QStringList cells(const QString &library) const;
    QStringList views(const QString &library, const QString &cell, ViewType type = ViewType::None) const;
    bool hasCell(const QString &library, const QString &cell) const;
    ViewType viewType(const QString &library, const QString &cell, const QString &view) const; // None: no such view
    bool isReferenceLibrary(const QString &library) const;

    // The view's data, read on first use; null when there is none or its file does not read (error says why).
    CellView *view(const QString &library, const QString &cell, const QString &view, QString *error = nullptr);
    // A new, empty view of that type in memory (replacing one of that name); saveView writes it.
    CellView *createView(const QString &library, const QString &cell, const QString &view, ViewType type);
    bool saveView(const QString &library, const QString &cell, const QString &view, QString *error);
    // Forgets a view and removes its file.
    bool removeView(const QString &library, const QString &cell, const QString &view, QString *error);

    QString viewFile(const QString &library, const QString &cell, const QString &view) const;

signals:
    // A view was created, saved or removed.
    void viewChanged(const QString &library, const QString &cell, const QString &view);

private:
    struct Entry
    {
        ViewType type = ViewType::None;
        std::unique_ptr<CellView> data;  // null until read
    };
    using Cell = QMap<QString, std::shared_ptr<Entry>>;
    using Library = QMap<QString, Cell>;

    void scan();
    void addReferenceLibraries();
    Entry *entry(const QString &library, const QString &cell, const QString &view) const;

    QString m_directory;
    QMap<QString, Library> m_libraries;
    bool m_prepared = false;
};

} // namespace tarnhost

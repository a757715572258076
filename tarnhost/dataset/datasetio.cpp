/*
 * Implements the C dataset interface on top of DatasetFile. dio_get_ZQdataManager makes a manager,
 * dio_read_data_no_cache opens the file and builds a linked list with one variable per block, and
 * dio_zqvar_to_vectorset reads a range of a variable's dependents into a VectorSet. Only the type
 * "dataset" is read, and the cause of a failed open is kept in the manager for
 * tarnds_manager_error.
 */
#include "host/datasetio.h"

#include "datasetdiagnostics.h"
#include "datasetfile.h"
#include "host/datasetvectorset.h"

#include <cstring>

// The manager keeps the open file; variables share it, so they stay readable in any deletion order.
struct ZQdataManager
{
    std::string path;
    std::shared_ptr<tarnhost::DatasetFile> file;
    std::string error;
};

namespace {

// A variable of the list: one block of the open file.
struct DatasetVar : ZQvar
{
    // Each variable holds the file through its own shared pointer, so the file stays open until
    // the manager and all variables are deleted.
    std::shared_ptr<tarnhost::DatasetFile> file;
    std::size_t block = 0;
};

bool isDatasetType(const char *type)
{
    return type && std::strcmp(type, "dataset") == 0;
}

} // namespace

extern "C" {

// A manager is returned even for an unknown type, with the cause already recorded.
ZQdataManager *dio_get_ZQdataManager(const char *path, const char *type)
{
    auto *manager = new ZQdataManager;
    manager->path = path ? path : "";
    if (!isDatasetType(type))
        manager->error = "unknown data type";
    return manager;
}

// Returns 0 on success and -1 on failure; *vars is set to null first, so a failed read leaves an
// empty list. Reading again replaces the manager's file, while older variables keep theirs.
int dio_read_data_no_cache(const char *path, const char *type, ZQvar **vars, ZQdataManager *manager)
{
    if (!vars)
        return -1;
    *vars = nullptr;
    if (!path || !manager || !isDatasetType(type))
        return -1;
    manager->error.clear();
    manager->file = tarnhost::DatasetFile::open(path, &manager->error);
    if (!manager->file)
        return -1;
    // tail points at the link to fill next, so variables are appended in block order without
    // walking the list.
    ZQvar **tail = vars;
    for (std::size_t block = 0; block < manager->file->blocks().size(); ++block) {
        auto *var = new DatasetVar;
        var->file = manager->file;
        var->block = block;
        *tail = var;
        tail = &var->next;
    }
    return 0;
}

VectorSet *dio_zqvar_to_vectorset(ZQvar *zqvar, int first, int last, bool /*copy*/)
{
    auto *var = static_cast<DatasetVar *>(zqvar);
    if (!var || !var->file)
        return nullptr;
    const tarnhost::DatasetBlock &block = var->file->blocks().at(var->block);
    const int count = static_cast<int>(block.dependentNames.size());
    // first..last selects dependents; last -1 means up to the end.
    if (last < 0 || last >= count)
        last = count - 1;
    // With 5 dependents, first 1 and last -1 select dependents 1 to 4; if first ends up above
    // last, the loop is skipped and the set has no dependents.
    if (first < 0)
        first = 0;

    std::vector<std::string> names;
    std::vector<std::vector<std::complex<double>>> data;
    for (int d = first; d <= last; ++d) {
        std::vector<std::complex<double>> values(block.pointCount);
        // One failed read discards the whole set, and the manager's error is left unchanged.
        if (!var->file->readDependent(var->block, static_cast<std::size_t>(d), values.data(), nullptr))
            return nullptr;
        names.push_back(block.dependentNames[static_cast<std::size_t>(d)]);
        data.push_back(std::move(values));
    }
    // The file lists independents outermost first; the vector set numbers them from the frequency.
    std::vector<std::string> independentNames(block.independentNames.rbegin(), block.independentNames.rend());
    // Names and levels are reversed alike, so they stay paired: [bias, freq] becomes [freq, bias].
    std::vector<std::vector<double>> levels(block.independentValues.rbegin(), block.independentValues.rend());
    return new VectorSet(block.name, std::move(independentNames), std::move(levels), std::move(names),
                         std::move(data));
}

void ZQvar_delete(ZQvar *var)
{
    // Deleting through the derived type releases the variable's shared file pointer.
    delete static_cast<DatasetVar *>(var);
}

void ZQdataManager_delete(ZQdataManager *manager)
{
    delete manager;
}

const char *tarnds_manager_error(const ZQdataManager *manager)
{
    // A null manager gives an empty string; otherwise the text stays valid until the manager's
    // error changes or the manager is deleted.
    return manager ? manager->error.c_str() : "";
}

}

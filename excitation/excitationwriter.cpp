/*
 * Reads a dataset, keeps every block that holds all of the requested variables, and interpolates
 * them at each requested frequency and sweep point. The result is written as an XML excitation
 * file. extract fills an Extraction, with values laid out by block, frequency, sweep point and
 * variable, plus one state name per block, frequency and sweep point. print walks the same order
 * to emit frequency, state and source elements. save streams this through ExcitationPrinter into a
 * temporary file and renames it over the output. writeExcitationFile turns every failure, an
 * exception included, into a 0 return with one line on stderr.
 */
#include "excitationwriter.h"

#include "excitationprinter.h"
#include "fixedformat.h"
#include "host/datasetinterp.h"
#include "host/datasetio.h"
#include "host/datasetvectorset.h"

#include <tinyxml2.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace brisel {

namespace {

struct ExcitationValue
{
    // Filled from InterpValue values[0] and values[1]; srcreal and srcimag are taken from these.
    double re;
    double im;
};

// A block that holds every requested variable.
struct BlockRecord
{
    // Every state adds exactly count values and one name, so offset / count is also the index of
    // the block's first state name.
    std::size_t offset = 0;   // start in the value list
    // The product of the point counts of every sweep above frequency; it stays 1 when frequency is
    // the block's only independent.
    std::size_t points = 1;   // sweep points per frequency
};

// What the blocks of a dataset give: values per block, frequency, sweep point and variable, and one
// state name per block, frequency and sweep point.
struct Extraction
{
    std::vector<BlockRecord> blocks;
    std::vector<ExcitationValue> values;
    std::vector<std::string> stateNames;
};

void appendFixed(std::string &text, double value)
{
    char buffer[fixedFormatBufferSize];
    // formatFixed's return value is used as the number of characters to append.
    text.append(buffer, formatFixed(value, buffer));
}

// The dataset's variables and manager, released in that order whatever way the reading ends.
class DatasetReading
{
public:
    explicit DatasetReading(const char *path) : m_manager(dio_get_ZQdataManager(path, "dataset")) {}
    // Walks the variable chain, saving next before each delete, then deletes the manager. This
    // runs on every return path out of extract.
    ~DatasetReading()
    {
        while (m_vars) {
            ZQvar *next = m_vars->next;
            ZQvar_delete(m_vars);
            m_vars = next;
        }
        ZQdataManager_delete(m_manager);
    }
    DatasetReading(const DatasetReading &) = delete;
    DatasetReading &operator=(const DatasetReading &) = delete;

    bool read(const char *path) { return dio_read_data_no_cache(path, "dataset", &m_vars, m_manager) == 0; }
    ZQvar *vars() const { return m_vars; }

private:
    ZQdataManager *m_manager;
    ZQvar *m_vars = nullptr;
};

struct VectorSetDeleter
{
    void operator()(VectorSet *set) const { delete set; }
};

// The block name is followed by the quoted state only when the two differ, which happens only for
// blocks with sweeps above frequency. An example is `AC_temp (state "AC_temp temp=…")`.
void interpolationError(const char *datasetPath, const VectorSet &set, const std::string &state,
                        double frequency, const InterpErrHandle &err)
{
    std::string where = set.getName();
    if (state != where)
        where += " (state \"" + state + "\")";
    std::string frequencyText;
    appendFixed(frequencyText, frequency);
    std::fprintf(stderr, "Error: File \"%s\": block \"%s\" can not be interpolated at frequency %s: %s.\n",
                 datasetPath, where.c_str(), frequencyText.c_str(), err.message().c_str());
}

// Reads every block that holds all variables and interpolates it. False after an error line.
bool extract(const char *datasetPath, const char *const *variableNames, int variableCount,
             const double *frequencies, int frequencyCount, Extraction *out)
{
    DatasetReading reading(datasetPath);
    if (!reading.read(datasetPath)) {
        std::fprintf(stderr, "Error: File \"%s\" can not be opened.\n", datasetPath);
        return false;
    }

    const auto count = static_cast<std::size_t>(variableCount);
    std::vector<InterpValue> results;
    InterpErrHandle err;
    for (ZQvar *var = reading.vars(); var; var = var->next) {
        // Variables that do not convert to a vector set are skipped, and so are blocks below that
        // lack any requested variable.
        std::unique_ptr<VectorSet, VectorSetDeleter> set(dio_zqvar_to_vectorset(var, 0, -1, false));
        if (!set)
            continue;
        std::vector<int> depIndex(count);
        bool complete = true;
        // depIndex[k] keeps the first dependent index of variable k. A single missing variable
        // skips the whole block, with no error.
        for (std::size_t k = 0; k < count && complete; ++k) {
            std::vector<int> indices;
            set->getDepIndices(variableNames[k], indices);
            complete = !indices.empty();
            if (complete)
                depIndex[k] = indices.front();
        }
        if (!complete)
            continue;

        BlockRecord block;
        block.offset = out->values.size();
        const int levels = set->getNumIndepVars();
        // Nodes from the outermost sweep down to the frequency, following sub-node 0.
        std::vector<const VectorSetNode *> nodes;
        // Descends along sub-node 0 only. The walk stops after levels nodes, or earlier at a null
        // sub-node, and then the check below skips the block.
        for (const VectorSetNode *node = set->getTopNode(); node && static_cast<int>(nodes.size()) < levels;
             node = node->getSubNode(0))
            nodes.push_back(node);
        if (levels < 1 || static_cast<int>(nodes.size()) != levels)
            continue;
        // The frequency is the innermost level, so only the levels above it count. For example,
        // outer sweeps of 3 and 4 points give points = 12. The counts are read along sub-node 0.
        for (int level = 0; level + 1 < levels; ++level)
            block.points *= static_cast<std::size_t>(nodes[static_cast<std::size_t>(level)]->getNumPts());
        out->values.reserve(out->values.size() + block.points * count * static_cast<std::size_t>(frequencyCount));

        const std::string blockName = set->getName();
        std::vector<double> indepValues(static_cast<std::size_t>(levels));
        for (int i = 0; i < frequencyCount; ++i) {
            for (std::size_t point = 0; point < block.points; ++point) {
                // The sweep point's values, outermost level slowest; its state name lists them outermost first.
                std::string state = blockName;
                indepValues[0] = frequencies[i];
                std::size_t rest = point;
                // Decodes point in mixed radix, with level levels-2 varying fastest. For example,
                // with level 0 of 3 points and level 1 of 4, point 7 gives level 1 index 3 (7 % 4)
                // and level 0 index 1. indepValues is stored innermost first, so the frequency is
                // at index 0.
                for (int level = levels - 2; level >= 0; --level) {
                    const VectorSetNode *node = nodes[static_cast<std::size_t>(level)];
                    const auto pts = static_cast<std::size_t>(node->getNumPts());
                    const double value = node->getIndepValue(static_cast<int>(rest % pts));
                    rest /= pts;
                    indepValues[static_cast<std::size_t>(levels - 1 - level)] = value;
                }
                // Appends " name=value" for each sweep, outermost first, after the block name.
                for (int level = 0; level + 1 < levels; ++level) {
                    state += ' ';
                    state += set->getIndepName(levels - 1 - level);
                    state += '=';
                    appendFixed(state, indepValues[static_cast<std::size_t>(levels - 1 - level)]);
                }
                // A block with only frequency uses the scalar overload. Otherwise the full
                // innermost-first vector is passed.
                const bool ok = levels == 1
                    ? InterpolatorUtils::interp(set.get(), 0, frequencies[i], results, err)
                    : InterpolatorUtils::interp(set.get(), 0, indepValues, results, err);
                if (!ok) {
                    // Values missing here would shift every later state onto another's values.
                    interpolationError(datasetPath, *set, state, frequencies[i], err);
                    return false;
                }
                // Values are pushed in the order of variableNames, not the order of the dataset,
                // so print can rely on the last one being the reference.
                for (std::size_t k = 0; k < count; ++k) {
                    const InterpValue &v = results[static_cast<std::size_t>(depIndex[k])];
                    out->values.push_back({v.values[0], v.values[1]});
                }
                out->stateNames.push_back(std::move(state));
            }
        }
        out->blocks.push_back(block);
    }

    // Also reached when every variable was skipped or no block held all the requested names.
    if (out->blocks.empty()) {
        std::fprintf(stderr, "Error: File \"%s\" includes no input variables.\n", datasetPath);
        return false;
    }
    return true;
}

void pushNumber(tinyxml2::XMLPrinter &printer, const char *name, double value)
{
    char buffer[fixedFormatBufferSize];
    formatFixed(value, buffer);
    printer.PushAttribute(name, buffer);
}

void print(tinyxml2::XMLPrinter &printer, const Extraction &extraction, std::size_t count,
           const double *frequencies, int frequencyCount, bool subtractReference)
{
    // With subtraction, the last variable only serves as the reference. For example, three
    // variables give two source elements per state.
    const std::size_t sources = subtractReference ? count - 1 : count;
    printer.PushDeclaration("xml version=\"1.0\"");
    printer.OpenElement("excitations");
    printer.PushAttribute("domain", "frequency");
    for (int i = 0; i < frequencyCount; ++i) {
        printer.OpenElement("frequency");
        pushNumber(printer, "value", frequencies[i]);
        for (const BlockRecord &block : extraction.blocks) {
            for (std::size_t j = 0; j < block.points; ++j) {
                // Rebuilds the index in the same frequency-major, point-minor order that extract
                // stored.
                const std::size_t index = block.points * static_cast<std::size_t>(i) + j;
                const std::string &state = extraction.stateNames[block.offset / count + index];
                // The match is a case-sensitive substring test anywhere in the state name, the
                // block name included. Such states get no srcimag.
                const bool dc = state.find("DC") != std::string::npos;
                const ExcitationValue *values = &extraction.values[index * count + block.offset];
                // The reference's own value is subtracted from every source of this state. Without
                // subtraction a zero pair leaves the values unchanged.
                const ExcitationValue reference = subtractReference ? values[count - 1] : ExcitationValue{0.0, 0.0};
                printer.OpenElement("state");
                printer.PushAttribute("name", state.c_str());
                for (std::size_t k = 0; k < sources; ++k) {
                    printer.OpenElement("source");
                    printer.PushAttribute("type", "voltage");
                    pushNumber(printer, "srcreal", values[k].re - reference.re);
                    if (!dc)
                        pushNumber(printer, "srcimag", values[k].im - reference.im);
                    printer.PushAttribute("loadreal", "0.000000");
                    printer.PushAttribute("loadimag", "0.000000");
                    printer.CloseElement();
                }
                printer.CloseElement();
            }
        }
        printer.CloseElement();
    }
    printer.CloseElement();
}

// Writes the document to a temporary file beside outputPath and renames it into place, so that a
// failed write never leaves a partial file under the output name.
bool save(const char *outputPath, const Extraction &extraction, std::size_t count, const double *frequencies,
          int frequencyCount, bool subtractReference)
{
    // The temporary name sits beside the output so that rename only moves it within one directory.
    // mkstemp fills in the six X characters.
    std::string temporary = std::string(outputPath) + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0)
        return false;
    // mkstemp makes the file private; give it the mode a plain fopen would.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    FILE *file = fdopen(fd, "w");
    if (!file) {
        close(fd);
        unlink(temporary.c_str());
        return false;
    }
    bool written = false;
    // The printer lives inside the try, so its destructor, which flushes, runs before either
    // fclose below. This holds during unwinding as well.
    try {
        ExcitationPrinter printer(file);
        print(printer, extraction, count, frequencies, frequencyCount, subtractReference);
        // Success needs the printer's buffer, stdio's buffer and the stream's error flag all to be
        // clean.
        written = printer.flush() && std::fflush(file) == 0 && !std::ferror(file);
    } catch (...) {
        std::fclose(file);
        unlink(temporary.c_str());
        throw;
    }
    const bool closed = std::fclose(file) == 0;
    // Any failure, or a failed rename, removes the temporary, so an existing output file keeps its
    // old contents.
    if (!written || !closed || std::rename(temporary.c_str(), outputPath) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace

namespace {

int writeFile(const char *datasetPath, const char *outputPath, const char *const *variableNames, int variableCount,
              const double *frequencies, int frequencyCount, bool subtractReference)
{
    // Null paths become empty strings so the error messages can still print them.
    if (!datasetPath)
        datasetPath = "";
    if (!outputPath)
        outputPath = "";
    if (variableCount < 1 || !variableNames) {
        std::fprintf(stderr, "Error: File \"%s\": no input variables were given.\n", datasetPath);
        return 0;
    }
    for (int k = 0; k < variableCount; ++k) {
        if (!variableNames[k]) {
            std::fprintf(stderr, "Error: File \"%s\": input variable %d has no name.\n", datasetPath, k + 1);
            return 0;
        }
    }
    // A negative count, or a null array with a positive count, is treated as no frequencies.
    // Matching blocks then give no states, and only the root element is written.
    if (frequencyCount < 0 || (frequencyCount > 0 && !frequencies))
        frequencyCount = 0;

    Extraction extraction;
    if (!extract(datasetPath, variableNames, variableCount, frequencies, frequencyCount, &extraction))
        return 0;
    if (!save(outputPath, extraction, static_cast<std::size_t>(variableCount), frequencies, frequencyCount,
              subtractReference)) {
        std::fprintf(stderr, "Error: File \"%s\" can not be written.\n", outputPath);
        return 0;
    }
    return 1;
}

} // namespace

int writeExcitationFile(const char *datasetPath, const char *outputPath, const char *const *variableNames,
                        int variableCount, const double *frequencies, int frequencyCount,
                        bool subtractReference) noexcept
{
    // Callers are the host's vocabulary call and a runner's timer: an exception, such as running out of
    // memory for an oversized request, ends here as a failed call.
    try {
        // The error messages below still cover the case where outputPath is null.
        return writeFile(datasetPath, outputPath, variableNames, variableCount, frequencies, frequencyCount,
                         subtractReference);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "Error: File \"%s\" can not be written: %s.\n", outputPath ? outputPath : "",
                     e.what());
    } catch (...) {
        std::fprintf(stderr, "Error: File \"%s\" can not be written.\n", outputPath ? outputPath : "");
    }
    return 0;
}

} // namespace brisel

// Excitation extraction against reading the same data from the file alone.
//   bench_excitation [RUNS]
// A dataset of 2 blocks, each with an outer sweep of 10 points and 801 frequencies, holding 128 port
// voltages; extraction at 200 frequencies. Prints the extraction time as a ratio to the read-alone
// time, and the peak memory of a process that only extracts.

#include "excitation/excitationwriter.h"
#include "tarnhost/dataset/datasetwriter.h"

#include <hdf5.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Each port of each block holds 10 × 801 = 8,010 complex values, so the dataset has 2 × 128 = 256
// such arrays.
constexpr int blockCount = 2;
constexpr int sweepPoints = 10;
constexpr int frequencyPoints = 801;
constexpr int portCount = 128;
constexpr int extractedFrequencies = 200;

std::string portName(int port)
{
    char name[16];
    // Port 0 gives "V_P001" and port 127 gives "V_P128"; the 16 bytes hold these names.
    std::snprintf(name, sizeof name, "V_P%03d", port + 1);
    return name;
}

double frequencyAt(int i)
{
    // Evenly spaced: i = 0 gives 1e6 Hz, i = 800 gives 1e10 Hz, and each step is (1e10 - 1e6) /
    // 800 = 12,498,750 Hz.
    return 1e6 + i * (1e10 - 1e6) / (frequencyPoints - 1);
}

bool writeDataset(const std::string &path)
{
    std::vector<double> frequencies;
    for (int i = 0; i < frequencyPoints; ++i)
        frequencies.push_back(frequencyAt(i));
    std::vector<double> loads;
    // Load values 0.1 to 1.0.
    for (int s = 0; s < sweepPoints; ++s)
        loads.push_back(0.1 * (s + 1));

    tarnhost::DatasetWriter writer;
    if (!writer.open(path))
        return false;
    // One buffer is reused for every port, laid out as s * frequencyPoints + i, so frequency
    // varies fastest within each sweep point.
    std::vector<std::complex<double>> values(static_cast<std::size_t>(sweepPoints) * frequencyPoints);
    for (int b = 0; b < blockCount; ++b) {
        // Blocks are named AC1 and AC2, each over the two axes load and freq.
        if (!writer.beginBlock("AC" + std::to_string(b + 1), {{"load", loads}, {"freq", frequencies}}))
            return false;
        for (int port = 0; port < portCount; ++port) {
            for (int s = 0; s < sweepPoints; ++s) {
                for (int i = 0; i < frequencyPoints; ++i) {
                    // Phase grows with frequency and port number, and magnitude with load and
                    // block. For example, port 0 at 1e10 Hz has phase 1 rad, and s = 0, b = 0 has
                    // magnitude 0.01 × 0.1 × 1 = 0.001.
                    const double phase = 1e-10 * frequencies[static_cast<std::size_t>(i)] * (port + 1);
                    values[static_cast<std::size_t>(s) * frequencyPoints + i] =
                        std::polar(0.01 * loads[static_cast<std::size_t>(s)] * (b + 1), phase);
                }
            }
            if (!writer.writeComplex(portName(port), values))
                return false;
        }
    }
    // The result of close is returned, so a failure at the end of writing still fails the
    // benchmark setup.
    return writer.close();
}

// Reads every dependent array of every block with the HDF5 library, nothing else.
double readAlone(const std::string &path)
{
    const hid_t file = H5Fopen(path.c_str(), H5F_ACC_RDONLY, H5P_DEFAULT);
    // A compound of two doubles named r and i, real first, matches the memory of
    // std::complex<double>, so H5Dread fills the buffer directly.
    const hid_t type = H5Tcreate(H5T_COMPOUND, 2 * sizeof(double));
    H5Tinsert(type, "r", 0, H5T_NATIVE_DOUBLE);
    H5Tinsert(type, "i", sizeof(double), H5T_NATIVE_DOUBLE);
    std::vector<std::complex<double>> buffer(static_cast<std::size_t>(sweepPoints) * frequencyPoints);
    double sum = 0.0;
    for (int b = 0; b < blockCount; ++b) {
        for (int port = 0; port < portCount; ++port) {
            // The dependent arrays sit at "ACn/dep/<port name>", the same names the extraction
            // request uses.
            const std::string name = "AC" + std::to_string(b + 1) + "/dep/" + portName(port);
            const hid_t dataset = H5Dopen2(file, name.c_str(), H5P_DEFAULT);
            H5Dread(dataset, type, H5S_ALL, H5S_ALL, H5P_DEFAULT, buffer.data());
            H5Dclose(dataset);
            sum += buffer.back().real();
        }
    }
    H5Tclose(type);
    H5Fclose(file);
    return sum;
}

struct Request
{
    std::vector<std::string> names;
    // These are c_str() pointers into the strings in names, so they stay valid only while names is
    // left unchanged after they are taken.
    std::vector<const char *> pointers;
    std::vector<double> frequencies;
};

// With the offset of 12345 Hz, the first frequency is 2,012,345 Hz and the last is 9,900,012,345
// Hz, both inside the stored range of 1e6 to 1e10 Hz.
Request request()
{
    Request r;
    for (int port = 0; port < portCount; ++port)
        r.names.push_back(portName(port));
    // names is fully filled by the loop above before any pointer is taken, so no later push_back
    // can move the strings.
    for (const std::string &name : r.names)
        r.pointers.push_back(name.c_str());
    // Spread over the range, mostly between stored points.
    for (int i = 0; i < extractedFrequencies; ++i)
        r.frequencies.push_back(2e6 + i * (9.9e9 - 2e6) / (extractedFrequencies - 1) + 12345.0);
    return r;
}

int extract(const std::string &dataset, const std::string &output, const Request &r)
{
    // extractOnce counts a return of 1 as success.
    return brisel::writeExcitationFile(dataset.c_str(), output.c_str(), r.pointers.data(),
                                       static_cast<int>(r.pointers.size()), r.frequencies.data(),
                                       static_cast<int>(r.frequencies.size()), false);
}

template<typename Function>
double bestSeconds(int runs, Function function)
{
    // Keeps the minimum over runs; main always passes at least 1 run, so the starting value is
    // always replaced.
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        function();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        best = std::min(best, elapsed.count());
    }
    return best;
}

// Peak resident memory (KiB) of a child process that runs work and nothing else.
long childPeakKiB(bool (*work)(const std::string &, const std::string &), const std::string &dataset,
                  const std::string &output)
{
    // The child runs only work and leaves with _exit. Its peak resident memory, in KiB as
    // ru_maxrss reports it on Linux, comes back through wait4.
    const pid_t child = fork();
    if (child == 0)
        _exit(work(dataset, output) ? 0 : 1);
    int status = 0;
    rusage usage{};
    // A failed fork, a failed wait, an abnormal exit or work returning false all give -1.
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

bool extractOnce(const std::string &dataset, const std::string &output)
{
    return extract(dataset, output, request()) == 1;
}

bool nothing(const std::string &, const std::string &)
{
    return true;
}

// The floor under any writer: the output's size in bytes written from memory to a file.
void writeBytes(const std::string &path, long size)
{
    // Static, so the buffer's memory is kept between timed runs.
    static std::vector<char> bytes;
    bytes.assign(static_cast<std::size_t>(size), 'x');
    FILE *file = std::fopen(path.c_str(), "w");
    if (!file)
        return;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

long fileSize(const std::string &path)
{
    struct stat info{};
    // 0 when stat fails.
    return stat(path.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Default 5 runs; a non-numeric argument reads as 0 and is raised to 1.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    // mkdtemp rewrites the XXXXXX in place, so the template must be a writable array.
    char directory[] = "/tmp/bench_excitation_XXXXXX";
    if (!mkdtemp(directory)) {
        std::perror("bench_excitation");
        return 1;
    }
    const std::string dataset = std::string(directory) + "/dataset.h5";
    const std::string output = std::string(directory) + "/excitation.xml";
    if (!writeDataset(dataset)) {
        std::fprintf(stderr, "bench_excitation: can not write %s\n", dataset.c_str());
        return 1;
    }

    // Memory first, from children of a parent that has done nothing else yet.
    const long baseline = childPeakKiB(nothing, dataset, output);
    // extractOnce builds its own Request inside the child, so the peak covers the request as well
    // as the extraction.
    const long peak = childPeakKiB(extractOnce, dataset, output);
    if (peak < 0)
        return 1;

    const Request r = request();
    const double read = bestSeconds(runs, [&] { readAlone(dataset); });
    const double extraction = bestSeconds(runs, [&] { extract(dataset, output, r); });
    // The size of the file left by the last timed extraction, which writeBytes then reproduces.
    const long outputSize = fileSize(output);
    // Written to a separate ".raw" file, so the extraction output keeps its size for the report.
    const double writeOnly = bestSeconds(runs, [&] { writeBytes(output + ".raw", outputSize); });

    std::printf("read alone: %.1f ms, extract: %.1f ms (best of %d); output %.1f MiB, writing that many "
                "bytes alone: %.1f ms\n",
                read * 1e3, extraction * 1e3, runs, outputSize / 1048576.0, writeOnly * 1e3);
    std::printf("extract: %.2fx read\n", extraction / read);
    // KiB are divided by 1024 and bytes by 1048576, both as integers, so the MiB figures are
    // rounded down.
    std::printf("peak: %ld MiB (dataset %ld MiB)\n", peak / 1024, fileSize(dataset) / 1048576);
    std::printf("process before extracting: %ld MiB\n", baseline / 1024);

    // The files go first because rmdir only removes an empty directory.
    unlink((output + ".raw").c_str());
    unlink(output.c_str());
    unlink(dataset.c_str());
    rmdir(directory);
    return 0;
}

// Writes the example dataset examples/pdn_example.h5: the port voltages of a small power network, as a
// circuit simulation of the host would leave them.
//   make_example_dataset [OUTPUT]

#include "tarnhost/dataset/datasetwriter.h"

#include <cmath>
#include <complex>
#include <cstdio>
#include <string>
#include <vector>

using tarnhost::DatasetWriter;
using Complex = std::complex<double>;

namespace {

const double pi = 3.14159265358979323846;

// The voltage at a port: a supply ripple rolling off above a corner frequency, scaled per port and by
// the temperature's effect on the regulator.
Complex portVoltage(double gain, double corner, double frequency, double temperature)
{
    const Complex response = gain / Complex(1.0, frequency / corner);
    const double drift = 1.0 + 0.002 * (temperature - 25.0);
    return response * drift * std::polar(1.0, -2.0 * pi * frequency * 1e-10);
}

struct Port
{
    const char *name;
    double gain;
    double corner;
};

const Port ports[] = {
    {"V_U1", 0.050, 2e8},
    {"V_U2", 0.035, 3e8},
    {"V_VRM", 0.010, 5e7},
    {"V_GND", 0.002, 1e9},
};

bool writeBlock(DatasetWriter &writer, const std::string &name, const std::vector<double> &temperatures,
                const std::vector<double> &frequencies)
{
    std::vector<tarnhost::DatasetIndependent> independents;
    if (temperatures.size() > 1)
        independents.push_back({"temp", temperatures});
    independents.push_back({"freq", frequencies});
    if (!writer.beginBlock(name, independents))
        return false;
    for (const Port &port : ports) {
        std::vector<Complex> values;
        for (double temperature : temperatures) {
            for (double frequency : frequencies)
                values.push_back(portVoltage(port.gain, port.corner, frequency, temperature));
        }
        if (!writer.writeComplex(port.name, values))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    const std::string output = argc > 1 ? argv[1] : "examples/pdn_example.h5";
    std::vector<double> frequencies;
    for (int i = 0; i <= 30; ++i)
        frequencies.push_back(1e6 * std::pow(10.0, i / 10.0));   // 1 MHz to 1 GHz, ten per decade

    DatasetWriter writer;
    const bool ok = writer.open(output) && writeBlock(writer, "AC", {25.0}, frequencies)
        && writeBlock(writer, "AC_temp", {0.0, 25.0, 85.0}, frequencies);
    if (!writer.close() || !ok) {
        std::fprintf(stderr, "make_example_dataset: %s\n", writer.errorString().c_str());
        return 1;
    }
    return 0;
}

#pragma once

namespace brisel {

// Interpolates the voltage variables variableNames of every dataset block that holds all of them at
// frequencies (and at every point of the block's further sweeps) and writes them as an excitation
// file to outputPath. With subtractReference the last variable is the reference pin's voltage, which
// is subtracted from the others and not written itself.
// Returns 1 when the file was written. On failure, an exception included, it writes one error line to
// standard error, returns 0 and leaves no file at outputPath (an existing one is kept as it was).
int writeExcitationFile(const char *datasetPath, const char *outputPath, const char *const *variableNames,
                        int variableCount, const double *frequencies, int frequencyCount,
                        bool subtractReference) noexcept;

} // namespace brisel

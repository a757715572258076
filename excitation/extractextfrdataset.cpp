/*
 * Implements the host call RaVo_brisel_extractExtFrDataset. It requires exactly five arguments,
 * converts them to the C types that writeExcitationFile takes, and returns that function's 1 or 0
 * as a raw integer. The dataset and output names are encoded with QFile::encodeName. The name list
 * and the frequency list are copied into vectors whose data() is passed on. Any argument error
 * returns 0 before the writer runs, so no file is touched.
 */
#include "extractextfrdataset.h"

#include "excitationwriter.h"
#include "host/callarguments.h"
#include "host/handlerguard.h"
#include "host/tarnruntime.h"

#include <QByteArray>
#include <QFile>
#include <QtDebug>

#include <cstdio>
#include <vector>

namespace brisel {

namespace {

TarnValue *failure()
{
    // This is the same 0 that writeExcitationFile returns on failure, so callers see one failure
    // value.
    return tval_create_raw_integer(0);
}

TarnValue *extract()
{
    // A wrong argument count prints the expected call shape through qDebug rather than to stderr.
    if (trun_num_parm() != 5) {
        qDebug("RaVo_brisel_extractExtFrDataset() requires 5 inputs");
        qDebug("RaVo_brisel_extractExtFrDataset( datasetName, outputExtFileName, variableNameList, "
               "frequencyList, subtractRefPinV )");
        return failure();
    }

    // Host strings are UTF-8 text; the writer opens the files by their names in the file system's encoding.
    bool ok = true;
    const QByteArray datasetName = QFile::encodeName(stringArgument(0, &ok));
    ok = true;
    const QByteArray outputName = QFile::encodeName(stringArgument(1, &ok));

    // A list that is not one, or an item of the wrong kind, would leave the names and the values out of
    // step; the call fails instead.
    ListTarnValue variableList;
    if (!trun_get_list_parm(2, variableList)) {
        std::fprintf(stderr, "Error: RaVo_brisel_extractExtFrDataset: variableNameList is not a list.\n");
        return failure();
    }
    std::vector<const char *> names;
    for (int i = 0; i < variableList.get_length(); ++i) {
        const char *name = nullptr;
        // A non-string item or a null name fails the whole call. Items are numbered from 1 in the
        // message.
        if (!variableList.get_nth_string(i, &name) || !name) {
            std::fprintf(stderr, "Error: RaVo_brisel_extractExtFrDataset: item %d of variableNameList is not "
                                 "a string.\n", i + 1);
            return failure();
        }
        names.push_back(name);
    }

    ListTarnValue frequencyList;
    if (!trun_get_list_parm(3, frequencyList)) {
        std::fprintf(stderr, "Error: RaVo_brisel_extractExtFrDataset: frequencyList is not a list.\n");
        return failure();
    }
    std::vector<double> frequencies;
    for (int i = 0; i < frequencyList.get_length(); ++i) {
        double frequency = 0.0;
        // Each item must read as a real number; the first one that does not fails the call.
        if (!frequencyList.get_nth_real(i, &frequency)) {
            std::fprintf(stderr, "Error: RaVo_brisel_extractExtFrDataset: item %d of frequencyList is not a "
                                 "number.\n", i + 1);
            return failure();
        }
        frequencies.push_back(frequency);
    }

    // The fifth argument is read with false as the default.
    const bool subtractReference = booleanArgument(4, false);
    qDebug(subtractReference ? "TRUE" : "FALSE");
    const int written = writeExcitationFile(datasetName.constData(), outputName.constData(), names.data(),
                                            static_cast<int>(names.size()), frequencies.data(),
                                            static_cast<int>(frequencies.size()), subtractReference);
    return tval_create_raw_integer(written);
}

} // namespace

TarnValue *RaVo_brisel_extractExtFrDataset()
{
    // The call's body runs through guardedHandler, with failure passed alongside it.
    return guardedHandler("RaVo_brisel_extractExtFrDataset", extract, failure);
}

} // namespace brisel

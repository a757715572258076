/*
 * Tests the host dataset library that the excitation writer reads through. Files written with
 * DatasetWriter are read back with dio_read_data_no_cache into a linked list of ZQvar blocks. The
 * blocks are converted to VectorSet trees and interpolated with InterpolatorUtils::interp. Reading
 * holds the list and its manager for the length of one test, and firstBlock converts only the head
 * of the list. badFiles damages a good file through the HDF5 C API and checks that reading fails
 * with a message naming the cause.
 */
#include "host/datasetinterp.h"
#include "host/datasetio.h"
#include "host/datasetvectorset.h"
#include "tarnhost/dataset/datasetdiagnostics.h"
#include "tarnhost/dataset/datasetwriter.h"

#include <QtTest>

#include <hdf5.h>

#include <cmath>
#include <complex>
#include <functional>
#include <limits>
#include <memory>

using tarnhost::DatasetIndependent;
using tarnhost::DatasetWriter;
using Complex = std::complex<double>;

Q_DECLARE_METATYPE(Complex)

// The stand-in host's dataset library: what the excitation writer relies on when it reads blocks and
// interpolates them.
class TestDataset : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void blocksInCreationOrder();
    void vectorSetLayout();
    void interpolation_data();
    void interpolation();
    void multilinear_data();
    void multilinear();
    void realDependentHasNoImaginaryPart();
    void badFiles_data();
    void badFiles();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

namespace {

// The list of variables of a read dataset, deleted with its manager.
struct Reading
{
    ZQdataManager *manager = nullptr;
    ZQvar *vars = nullptr;
    // -1 is only a starting value: the constructor always overwrites it with the read's result,
    // and tests treat 0 as success.
    int status = -1;

    explicit Reading(const QString &file)
    {
        const QByteArray name = file.toLocal8Bit();
        manager = dio_get_ZQdataManager(name.constData(), "dataset");
        status = dio_read_data_no_cache(name.constData(), "dataset", &vars, manager);
    }
    ~Reading()
    {
        // Each node is freed by following next before the manager is deleted.
        while (vars) {
            ZQvar *next = vars->next;
            ZQvar_delete(vars);
            vars = next;
        }
        ZQdataManager_delete(manager);
    }
    QList<ZQvar *> list() const
    {
        QList<ZQvar *> result;
        for (ZQvar *var = vars; var; var = var->next)
            result << var;
        return result;
    }
};

using VectorSetPtr = std::unique_ptr<VectorSet>;

VectorSetPtr firstBlock(const Reading &reading)
{
    // A failed read leaves vars null, so this returns null and the caller's QVERIFY(set) stops the
    // test instead of dereferencing.
    return VectorSetPtr(reading.vars ? dio_zqvar_to_vectorset(reading.vars, 0, -1, false) : nullptr);
}

// One block "blk" over three frequencies with the complex dependent v.
bool writeSimple(const QString &file)
{
    DatasetWriter writer;
    return writer.open(file.toStdString())
        && writer.beginBlock("blk", {{"freq", {1e6, 2e6, 4e6}}})
        && writer.writeComplex("v", std::vector<Complex>{{1, 2}, {3, -2}, {-5, 0.5}})
        && writer.close();
}

// A multilinear function of a temperature, a supply voltage and the frequency. Multilinear
// interpolation reproduces such a function exactly anywhere inside the grid, so it gives expected
// values without restating the interpolation.
Complex sweepFunction(double t, double v, double f)
{
    const double m = f / 1e6;
    // Every term is linear in each variable on its own, which is what makes multilinear
    // interpolation exact; e.g. t=0, v=1, f=1e6 gives m=1, real (1)(1)(2)=2, imaginary 0-1+0=-1.
    return {(1.0 + 0.1 * t) * (2.0 - v) * (1.0 + m), t - v * m + 0.25 * t * v * m};
}

const std::vector<double> temperatures{0.0, 10.0};
const std::vector<double> voltages{1.0, 1.2, 1.5};
const std::vector<double> frequencies{1e6, 2e6, 3e6, 5e6};

bool writeSweep(const QString &file)
{
    // Frequency varies fastest, then voltage, then temperature, matching the independents given to
    // beginBlock outermost first; e.g. index 5 is t=0, v=1.2, f=2e6.
    std::vector<Complex> values;
    for (double t : temperatures) {
        for (double v : voltages) {
            for (double f : frequencies)
                values.push_back(sweepFunction(t, v, f));
        }
    }
    DatasetWriter writer;
    return writer.open(file.toStdString())
        && writer.beginBlock("sweep", {{"T", temperatures}, {"Vdd", voltages}, {"freq", frequencies}})
        && writer.writeComplex("v", values) && writer.close();
}

void modify(const QString &file, const std::function<void(hid_t)> &change)
{
    // Opens the file read-write, applies the change, then closes it so that Reading sees the
    // edited file.
    const hid_t id = H5Fopen(file.toLocal8Bit().constData(), H5F_ACC_RDWR, H5P_DEFAULT);
    QVERIFY(id >= 0);
    change(id);
    H5Fclose(id);
}

void replaceWithDoubles(hid_t file, const char *name, const std::vector<double> &values)
{
    // The old link is removed first, because H5Dcreate2 fails on a name that already exists; the
    // replacement is a one-dimensional array of little-endian doubles.
    H5Ldelete(file, name, H5P_DEFAULT);
    const hsize_t count = values.size();
    const hid_t space = H5Screate_simple(1, &count, nullptr);
    const hid_t dataset = H5Dcreate2(file, name, H5T_IEEE_F64LE, space, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
    H5Dwrite(dataset, H5T_NATIVE_DOUBLE, H5S_ALL, H5S_ALL, H5P_DEFAULT, values.data());
    H5Dclose(dataset);
    H5Sclose(space);
}

} // namespace

void TestDataset::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TestDataset::blocksInCreationOrder()
{
    // Name order would give alpha, mid, zeta.
    const QString file = path("order.h5");
    DatasetWriter writer;
    QVERIFY(writer.open(file.toStdString()));
    // Blocks are created out of alphabetical order, so a reader that sorted by name would fail the
    // comparison below.
    for (const char *name : {"zeta", "alpha", "mid"}) {
        QVERIFY(writer.beginBlock(name, {{"freq", {1.0, 2.0}}}));
        QVERIFY(writer.writeReal("v", {1.0, 2.0}));
    }
    QVERIFY2(writer.close(), writer.errorString().c_str());

    Reading reading(file);
    QCOMPARE(reading.status, 0);
    QStringList names;
    for (ZQvar *var : reading.list()) {
        VectorSetPtr set(dio_zqvar_to_vectorset(var, 0, -1, false));
        QVERIFY(set);
        names << set->getName();
    }
    QCOMPARE(names, QStringList({"zeta", "alpha", "mid"}));
}

void TestDataset::vectorSetLayout()
{
    const QString file = path("layout.h5");
    QVERIFY(writeSweep(file));
    Reading reading(file);
    QCOMPARE(reading.status, 0);
    QCOMPARE(reading.list().size(), 1);
    VectorSetPtr set = firstBlock(reading);
    QVERIFY(set);
    QCOMPARE(set->getName(), "sweep");
    // Numbered from the frequency outwards.
    QCOMPARE(set->getNumIndepVars(), 3);
    QCOMPARE(set->getIndepName(0), "freq");
    QCOMPARE(set->getIndepName(1), "Vdd");
    QCOMPARE(set->getIndepName(2), "T");

    const VectorSetNode *top = set->getTopNode();
    QVERIFY(top);
    // The top level is the outermost sweep T with 2 points. Indices given to getIndepValue and
    // getSubNode are point positions, so 1 picks 10.0 and the voltage subtree under it.
    QCOMPARE(top->getNumPts(), 2);
    QCOMPARE(top->getIndepValue(1), 10.0);
    const VectorSetNode *middle = top->getSubNode(1);
    QVERIFY(middle);
    QCOMPARE(middle->getNumPts(), 3);
    QCOMPARE(middle->getIndepValue(2), 1.5);
    const VectorSetNode *inner = middle->getSubNode(0);
    QVERIFY(inner);
    QCOMPARE(inner->getNumPts(), 4);
    QCOMPARE(inner->getIndepValue(3), 5e6);
    // The frequency level is the leaf with no sub nodes, and an index past the point count (2 on
    // the top level) gives null.
    QVERIFY(!inner->getSubNode(0));
    QVERIFY(!top->getSubNode(2));

    std::vector<int> indices;
    set->getDepIndices("v", indices);
    QCOMPARE(indices, std::vector<int>{0});
    // Cleared so that the check below sees only what the lookup of the unknown name w leaves,
    // which must be nothing.
    indices.clear();
    set->getDepIndices("w", indices);
    QVERIFY(indices.empty());
}

void TestDataset::interpolation_data()
{
    // Stored: 1 MHz -> 1+2i, 2 MHz -> 3-2i, 4 MHz -> -5+0.5i.
    QTest::addColumn<double>("frequency");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<Complex>("expected");
    QTest::newRow("first sample") << 1e6 << true << Complex(1, 2);
    QTest::newRow("middle sample") << 2e6 << true << Complex(3, -2);
    QTest::newRow("last sample") << 4e6 << true << Complex(-5, 0.5);
    // Linear interpolation between neighbours, e.g. halfway between 1+2i and 3-2i gives 2+0i, a
    // quarter of the way gives 1.5+1i, and halfway between 3-2i and -5+0.5i gives -1-0.75i.
    QTest::newRow("halfway in the first interval") << 1.5e6 << true << Complex(2, 0);
    QTest::newRow("quarter into the first interval") << 1.25e6 << true << Complex(1.5, 1);
    QTest::newRow("halfway in the second interval") << 3e6 << true << Complex(-1, -0.75);
    // Anything outside [1e6, 4e6], including NaN and infinity, fails with an error rather than
    // extrapolating.
    QTest::newRow("just below the range") << 0.999e6 << false << Complex();
    QTest::newRow("just above the range") << 4.001e6 << false << Complex();
    QTest::newRow("zero") << 0.0 << false << Complex();
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << false << Complex();
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << false << Complex();
}

void TestDataset::interpolation()
{
    QFETCH(double, frequency);
    QFETCH(bool, ok);
    QFETCH(Complex, expected);
    const QString file = path("simple.h5");
    QVERIFY(writeSimple(file));
    Reading reading(file);
    VectorSetPtr set = firstBlock(reading);
    QVERIFY(set);

    std::vector<InterpValue> results;
    InterpErrHandle err;
    QCOMPARE(InterpolatorUtils::interp(set.get(), 0, frequency, results, err), ok);
    // err must be set exactly when interp reports failure.
    QCOMPARE(err.hasError(), !ok);
    if (!ok)
        return;
    // One InterpValue for the single dependent v, holding values[0] as the real part and values[1]
    // as the imaginary part.
    QCOMPARE(results.size(), std::size_t(1));
    // Stored points come back exactly, the rest within rounding.
    QCOMPARE(results[0].values[0], expected.real());
    QCOMPARE(results[0].values[1], expected.imag());

    // The overload with one value per independent agrees.
    std::vector<InterpValue> again;
    QVERIFY(InterpolatorUtils::interp(set.get(), 0, std::vector<double>{frequency}, again, err));
    QCOMPARE(again[0].values[0], results[0].values[0]);
    QCOMPARE(again[0].values[1], results[0].values[1]);
}

void TestDataset::multilinear_data()
{
    QTest::addColumn<double>("t");
    QTest::addColumn<double>("v");
    QTest::addColumn<double>("f");
    QTest::addColumn<bool>("ok");
    // Each row sits inside the grid or on its edges, except the last three, which leave one axis
    // by a small step.
    QTest::newRow("inside every interval") << 3.0 << 1.1 << 1.7e6 << true;
    QTest::newRow("between voltages, on a frequency") << 10.0 << 1.4 << 3e6 << true;
    QTest::newRow("on every stored value") << 10.0 << 1.2 << 2e6 << true;
    QTest::newRow("lowest corner") << 0.0 << 1.0 << 1e6 << true;
    QTest::newRow("highest corner") << 10.0 << 1.5 << 5e6 << true;
    QTest::newRow("temperature above") << 10.5 << 1.2 << 2e6 << false;
    QTest::newRow("voltage below") << 5.0 << 0.9 << 2e6 << false;
    QTest::newRow("frequency above") << 5.0 << 1.2 << 6e6 << false;
}

void TestDataset::multilinear()
{
    QFETCH(double, t);
    QFETCH(double, v);
    QFETCH(double, f);
    QFETCH(bool, ok);
    const QString file = path("sweep.h5");
    QVERIFY(writeSweep(file));
    Reading reading(file);
    VectorSetPtr set = firstBlock(reading);
    QVERIFY(set);

    std::vector<InterpValue> results;
    InterpErrHandle err;
    // Values go innermost first (frequency, voltage, temperature), matching the numbering that
    // vectorSetLayout checks.
    QCOMPARE(InterpolatorUtils::interp(set.get(), 0, std::vector<double>{f, v, t}, results, err), ok);
    if (!ok) {
        QVERIFY(!err.message().empty());
        return;
    }
    const Complex expected = sweepFunction(t, v, f);
    // A relative bound of 1e-12 scaled by 1+|expected| also works for results near zero; the
    // message prints 17 significant digits to show the full double.
    QVERIFY2(std::abs(results[0].values[0] - expected.real()) < 1e-12 * (1 + std::abs(expected.real())),
             qPrintable(QString::number(results[0].values[0], 'g', 17)));
    QVERIFY2(std::abs(results[0].values[1] - expected.imag()) < 1e-12 * (1 + std::abs(expected.imag())),
             qPrintable(QString::number(results[0].values[1], 'g', 17)));

    // A block with sweeps can not be read at a frequency alone.
    QVERIFY(!InterpolatorUtils::interp(set.get(), 0, f, results, err));
}

void TestDataset::realDependentHasNoImaginaryPart()
{
    const QString file = path("real.h5");
    DatasetWriter writer;
    QVERIFY(writer.open(file.toStdString()));
    QVERIFY(writer.beginBlock("blk", {{"freq", {1.0, 3.0}}}));
    QVERIFY(writer.writeReal("v", {2.0, 4.0}));
    QVERIFY(writer.close());

    Reading reading(file);
    VectorSetPtr set = firstBlock(reading);
    QVERIFY(set);
    std::vector<InterpValue> results;
    InterpErrHandle err;
    // 2.0 lies halfway between 1.0 and 3.0, so v is (2+4)/2 = 3, and a real dependent reports an
    // imaginary part of exactly 0.
    QVERIFY(InterpolatorUtils::interp(set.get(), 0, 2.0, results, err));
    QCOMPARE(results[0].values[0], 3.0);
    QCOMPARE(results[0].values[1], 0.0);
}

void TestDataset::badFiles_data()
{
    QTest::addColumn<QByteArray>("content");   // raw content, or empty for a damaged good file
    QTest::addColumn<int>("damage");
    QTest::addColumn<QString>("cause");
    // badFiles switches on the plain integers, so this order must stay in step with its cases: 0
    // writes content, 1 writes nothing, and 2 to 6 each damage a simple file.
    enum { None, NoFile, NoIndependent, WrongShape, NoAttribute, IntegerDependent, Descending };
    QTest::newRow("missing file") << QByteArray() << int(NoFile) << "missing";
    QTest::newRow("text file") << QByteArray("freq,v\n1,2\n") << int(None) << "not an HDF5 file";
    QTest::newRow("empty file") << QByteArray("") << int(None) << "not an HDF5 file";
    QTest::newRow("missing indep dataset") << QByteArray() << int(NoIndependent) << "indep/freq";
    QTest::newRow("dependent shape mismatch") << QByteArray() << int(WrongShape) << "does not match";
    QTest::newRow("no independent attribute") << QByteArray() << int(NoAttribute) << "independent";
    QTest::newRow("integer dependent") << QByteArray() << int(IntegerDependent) << "neither a complex";
    QTest::newRow("descending frequencies") << QByteArray() << int(Descending) << "ascending";
}

void TestDataset::badFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(int, damage);
    QFETCH(QString, cause);
    // The file is named from the data tag with spaces replaced, and removed first so that a
    // leftover from an earlier run is never read.
    const QString file = path(QString("bad_%1.h5").arg(QTest::currentDataTag()).replace(' ', '_'));
    QFile::remove(file);
    // With damage 0 the raw content is written, and the empty-file row writes zero bytes; damage 1
    // leaves no file at all.
    if (damage == 0) {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(content);
    } else if (damage != 1) {
        QVERIFY(writeSimple(file));
        modify(file, [damage](hid_t id) {
            switch (damage) {
            case 2:
                // Each case breaks one rule of the reader, and the cause column holds a substring
                // of the error it must report.
                H5Ldelete(id, "blk/indep/freq", H5P_DEFAULT);
                break;
            case 3:
                // Two values in a block with three frequencies.
                replaceWithDoubles(id, "blk/dep/v", {1.0, 2.0});
                break;
            case 4:
                H5Adelete_by_name(id, "blk", "independent", H5P_DEFAULT);
                break;
            case 5: {
                // Replaced by 32-bit integers of the right length, so only the element type is
                // wrong.
                H5Ldelete(id, "blk/dep/v", H5P_DEFAULT);
                const hsize_t count = 3;
                const int values[3] = {1, 2, 3};
                const hid_t space = H5Screate_simple(1, &count, nullptr);
                const hid_t set = H5Dcreate2(id, "blk/dep/v", H5T_STD_I32LE, space, H5P_DEFAULT,
                                             H5P_DEFAULT, H5P_DEFAULT);
                H5Dwrite(set, H5T_NATIVE_INT, H5S_ALL, H5S_ALL, H5P_DEFAULT, values);
                H5Dclose(set);
                H5Sclose(space);
                break;
            }
            case 6:
                // The same three frequencies reversed, so that only their order is wrong.
                replaceWithDoubles(id, "blk/indep/freq", {4e6, 2e6, 1e6});
                break;
            }
        });
    }

    Reading reading(file);
    // A failed read must leave no variables, and the manager's error text must contain the
    // expected cause.
    QVERIFY(reading.status != 0);
    QVERIFY(!reading.vars);
    const QString error = tarnds_manager_error(reading.manager);
    QVERIFY2(error.contains(cause), qPrintable(error));
}

QTEST_APPLESS_MAIN(TestDataset)
#include "tst_dataset.moc"

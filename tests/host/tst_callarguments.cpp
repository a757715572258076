/*
 * Registers a small "ProbeOp" vocabulary of three functions with the host's TarnInterface and
 * evaluates calls to it, so that brisel::windowArgument, stringArgument and booleanArgument are
 * exercised through the real call path. Each probe turns what its reader returned into a host
 * value (an object name, a joined string, or 0 or 1) or returns NULL, and the data tables compare
 * that value. initTestCase must run first: it stores the interface through
 * brisel::createInterfaceHolder, registers the vocabulary and names the main window.
 */
#include "host/callarguments.h"
#include "host/interfaceholder.h"
#include "host/tarninterface.h"
#include "host/tarnruntime.h"
#include "tarnhost/runtime/tarnhostruntime.h"

#include <QWidget>
#include <QtTest>

using tarnhost::Runtime;
using tarnhost::Value;

// The argument readers every vocabulary function shares, called from functions of a small test vocabulary.
namespace {

TarnValue *windowProbe()
{
    QWidget *widget = brisel::windowArgument();
    // No widget gives NULL; otherwise the widget's object name is returned as a Latin-1 string.
    return widget ? tval_create_string(widget->objectName().toLatin1().constData()) : nullptr;
}

TarnValue *stringProbe()
{
    bool ok = true;
    const QString first = brisel::stringArgument(0, &ok);
    const QString second = brisel::stringArgument(1, &ok); // not read once the first failed
    // Both readers share ok, so a failure of either one gives NULL. Empty strings still succeed,
    // giving "|".
    if (!ok)
        return nullptr;
    return tval_create_string((first + "|" + second).toLatin1().constData());
}

TarnValue *booleanProbe()
{
    // The default true is what the missing and string rows observe as 1.
    return tval_create_raw_integer(brisel::booleanArgument(0, true) ? 1 : 0);
}

const TarnVocabularyRow rows[] = {
    {"probe_window", TarnFunction, reinterpret_cast<std::intptr_t>(&windowProbe), {0, 0, 0, 0}},
    {"probe_strings", TarnFunction, reinterpret_cast<std::intptr_t>(&stringProbe), {0, 0, 0, 0}},
    {"probe_boolean", TarnFunction, reinterpret_cast<std::intptr_t>(&booleanProbe), {0, 0, 0, 0}},
};
// The count 3 must match the number of entries in rows.
const TarnVocabularyRecord record = {"ProbeOp", "TARN", rows, 3};

} // namespace

class TestCallArguments : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void window_data();
    void window();
    void strings_data();
    void strings();
    void boolean_data();
    void boolean();
};

void TestCallArguments::initTestCase()
{
    TarnInterface *tarn = Runtime::instance().tarnInterface();
    QVERIFY(tarn);
    *brisel::createInterfaceHolder() = tarn;
    QVERIFY(tarn->registerVocabulary(nullptr, nullptr, nullptr, 1, &record));
    // "hostMain" is the name the host-window row expects back.
    Runtime::instance().mainWindow()->setObjectName("hostMain");
}

void TestCallArguments::window_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("expected"); // object name of the widget, or empty for NULL
    // Only the value of tarnhost_mainWindow() yields a widget; a string, integer, NULL or missing
    // argument yields NULL.
    QTest::newRow("host window") << "probe_window(tarnhost_mainWindow())" << "hostMain";
    QTest::newRow("string") << "probe_window(\"main\")" << "";
    QTest::newRow("integer") << "probe_window(1)" << "";
    QTest::newRow("NULL") << "probe_window(NULL)" << "";
    QTest::newRow("missing") << "probe_window()" << "";
}

void TestCallArguments::window()
{
    QFETCH(QString, expression);
    QFETCH(QString, expected);
    const Value result = Runtime::instance().evaluate(expression);
    if (expected.isEmpty())
        QVERIFY2(result.isNull(), qPrintable(result.literal()));
    else
        QCOMPARE(result.toString(), expected);
}

void TestCallArguments::strings_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("expected"); // "NULL" for a NULL result
    QTest::newRow("two strings") << "probe_strings(\"a\", \"b\")" << "a|b";
    // After C++ unescaping, the expression reads probe_strings("q\"uote", "back\\slash"), and the
    // language's own escapes then give q"uote and back\slash.
    QTest::newRow("escapes") << "probe_strings(\"q\\\"uote\", \"back\\\\slash\")" << "q\"uote|back\\slash";
    QTest::newRow("empty strings") << "probe_strings(\"\", \"\")" << "|";
    QTest::newRow("second missing") << "probe_strings(\"a\")" << "NULL";
    QTest::newRow("first not a string") << "probe_strings(1, \"b\")" << "NULL";
    QTest::newRow("second is a list") << "probe_strings(\"a\", list(\"b\"))" << "NULL";
    // An empty position fails the same way a missing argument does.
    QTest::newRow("first empty position") << "probe_strings(, \"b\")" << "NULL";
}

void TestCallArguments::strings()
{
    QFETCH(QString, expression);
    QFETCH(QString, expected);
    const Value result = Runtime::instance().evaluate(expression);
    if (expected == "NULL")
        QVERIFY2(result.isNull(), qPrintable(result.literal()));
    else
        QCOMPARE(result.toString(), expected);
}

void TestCallArguments::boolean_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<int>("expected");
    QTest::newRow("TRUE") << "probe_boolean(TRUE)" << 1;
    QTest::newRow("FALSE") << "probe_boolean(FALSE)" << 0;
    QTest::newRow("zero") << "probe_boolean(0)" << 0;
    // Any non-zero integer reads as true, so 5 gives 1.
    QTest::newRow("non-zero") << "probe_boolean(5)" << 1;
    QTest::newRow("missing keeps default") << "probe_boolean()" << 1;
    // A string is not read as a boolean, even "FALSE", so the default true remains.
    QTest::newRow("string keeps default") << "probe_boolean(\"FALSE\")" << 1;
}

void TestCallArguments::boolean()
{
    QFETCH(QString, expression);
    QFETCH(int, expected);
    QCOMPARE(Runtime::instance().evaluate(expression).toInt(), expected);
}

QTEST_MAIN(TestCallArguments)
#include "tst_callarguments.moc"

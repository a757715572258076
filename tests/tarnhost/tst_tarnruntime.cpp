/*
 * Tests the host side of the TARN plug-in interface: vocabulary registration, the argument frames
 * that handlers see, ownership of the values that are handed out, window records, interface
 * look-up, and plug-in registration and loading. The anonymous namespace holds a fixture
 * vocabulary whose handlers read their arguments through tarn() and the trun_/tval_ helpers the
 * way a plug-in does. initTestCase registers that vocabulary once, so every test can evaluate text
 * that calls the t_ functions. init routes errors into m_errors, and cleanup restores the runtime
 * switches that single tests change. Many tests compare ValueObject::liveCount before and after to
 * show that every value is freed.
 */
#include "host/awininst.h"
#include "host/pluginmanager.h"
#include "host/tarninterface.h"
#include "host/tarnruntime.h"
#include "tarnhost/lang/valueobject.h"
#include "tarnhost/runtime/tarnhostruntime.h"

#include <QWidget>
#include <QtTest>

#include <memory>

using tarnhost::Runtime;
using tarnhost::Value;
using tarnhost::ValueObject;

Q_DECLARE_METATYPE(tarnhost::Value)

// A small vocabulary whose handlers read their arguments the way a plug-in does.
namespace {

TarnInterface *tarn()
{
    return Runtime::instance().tarnInterface();
}

// Lists the type name of each argument and ends with "none" for the absent index one past the
// last, which the loop's <= reaches.
TarnValue *argumentTypes()
{
    TarnValue *result = tval_create_list();
    for (int i = 0; i <= trun_num_parm(); ++i) {
        const TarnType type = tarn()->argumentType(i);
        tval_put_list_item(result, tval_create_string(type ? type->name : "none"));
    }
    return result;
}

TarnValue *stringArgument()
{
    TarnValue *value = nullptr;
    // Fails for a non-string, for NULL and for a missing argument; returning nullptr then reads as
    // NULL.
    if (!tarn()->getArgument(0, tarn()->stringType(), &value))
        return nullptr;
    // The text is copied into the result before the fetched value is released.
    TarnValue *result = tval_create_string(tarn()->stringValue(value));
    tarn()->releaseValue(value);
    return result;
}

TarnValue *argumentCount()
{
    return tval_create_raw_integer(trun_num_parm());
}

// The count before, inside and after a nested call made from a handler.
TarnValue *nestedCount()
{
    // For t_nested(7, 8) this is 2, the nested call sees 3, and afterwards it is 2 again, which
    // shows that the frame was restored.
    const int before = trun_num_parm();
    TarnValue *inner = tarn()->evaluate("CmdOp", "t_count(1, 2, 3)");
    // Stays -1 if the nested result cannot be read as an integer.
    int innerCount = -1;
    tarn()->integerValue(inner, &innerCount);
    tarn()->releaseValue(inner);
    TarnValue *result = tval_create_list();
    tval_put_list_item(result, tval_create_raw_integer(before));
    tval_put_list_item(result, tval_create_raw_integer(innerCount));
    tval_put_list_item(result, tval_create_raw_integer(trun_num_parm()));
    return result;
}

TarnValue *listInfo()
{
    ListTarnValue list;
    // Fails when the argument is not a list, so "t_listInfo(\"a\")" gives NULL.
    if (!trun_get_list_parm(0, list))
        return nullptr;
    TarnValue *result = tval_create_list();
    for (int i = 0; i < list.get_length(); ++i) {
        const char *text = nullptr;
        double number = 0;
        QByteArray info = "-";
        // Strings are tried first, then reals; an integer item also reads as a real ("r:3"), while
        // NULL and list items give "-".
        if (list.get_nth_string(i, &text))
            info = QByteArray("s:") + text;
        else if (list.get_nth_real(i, &number))
            info = "r:" + QByteArray::number(number);
        tval_put_list_item(result, tval_create_string(info.constData()));
    }
    return result;
}

// Hands the fetched arguments back inside a new list: the list takes them over.
TarnValue *echoArguments()
{
    TarnValue *result = tval_create_list();
    for (int i = 0; i < trun_num_parm(); ++i) {
        TarnValue *value = nullptr;
        // Each argument is fetched with its own type, so every kind is accepted.
        tarn()->getArgument(i, tarn()->argumentType(i), &value);
        // The list now owns the value, so it is not released here; argumentFrames' live count
        // confirms that nothing leaks.
        tval_put_list_item(result, value);
    }
    return result;
}

TarnValue *windowName()
{
    // Compares type pointers, so only window values pass.
    if (tarn()->argumentType(0) != &AwinInst)
        return nullptr;
    TarnValue *value = nullptr;
    if (!tarn()->getArgument(0, &AwinInst, &value) || !value)
        return nullptr;
    // A window's data is an AwinRecord, whose widget may be null once the widget is gone.
    auto *record = static_cast<AwinRecord *>(tval_value_data(value));
    TarnValue *result = record && record->widget
        ? tval_create_string(record->widget->objectName().toLatin1().constData()) : nullptr;
    tarn()->releaseValue(value);
    return result;
}

// Vocabulary rows keep a handler as an integer, the same field in which a constant keeps its value
// (41 for t_answer).
std::intptr_t handler(TarnHandler function)
{
    return reinterpret_cast<std::intptr_t>(function);
}

const TarnVocabularyRow fixtureRows[] = {
    {"t_types", TarnFunction, handler(&argumentTypes), {}},
    {"t_string", TarnFunction, handler(&stringArgument), {}},
    {"t_count", TarnFunction, handler(&argumentCount), {}},
    {"t_nested", TarnFunction, handler(&nestedCount), {}},
    {"t_listInfo", TarnFunction, handler(&listInfo), {}},
    {"t_echo", TarnFunction, handler(&echoArguments), {}},
    {"t_windowName", TarnFunction, handler(&windowName), {}},
    {"t_answer", TarnConstant, 41, {}},
};
// The language must be "TARN"; a record naming another language is refused.
const TarnVocabularyRecord fixtureRecord = {"TstVocab", "TARN", fixtureRows, std::size(fixtureRows)};

int registrations = 0;
PluginManagerInterface *lastManager = nullptr;
// Counts the calls and keeps the manager passed in, for registrationAgain.
void countingRegistration(PluginManagerInterface *manager)
{
    ++registrations;
    lastManager = manager;
}

} // namespace

class tst_TarnRuntime : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void argumentFrames_data();
    void argumentFrames();
    void refusesBadVocabulary_data();
    void refusesBadVocabulary();
    void releasingIsSafe();
    void handedOutValuesAreCopies();
    void nullItemsAreReadable();
    void windowRecordFollowsWidget();
    void interfaceLookUp_data();
    void interfaceLookUp();
    void pluginManagerRecords();
    void registrationAgain();
    void loadPluginFailures();

private:
    QStringList m_errors;
};

void tst_TarnRuntime::initTestCase()
{
    // Registered once for the whole run, so the t_ functions are available to every test.
    QVERIFY(tarn()->registerVocabulary(nullptr, nullptr, nullptr, 1, &fixtureRecord));
    QVERIFY(Runtime::instance().registeredVocabularies().contains(QLatin1String("TstVocab")));
}

void tst_TarnRuntime::init()
{
    m_errors.clear();
    Runtime::instance().setErrorSink([this](const QString &line) { m_errors += line; });
}

void tst_TarnRuntime::cleanup()
{
    Runtime &runtime = Runtime::instance();
    runtime.setErrorSink(nullptr);
    // Restores the defaults that interfaceLookUp and pluginManagerRecords change.
    runtime.setProvideInterface(true);
    runtime.setAcceptVocabulary(true);
    runtime.setInterfaceVersion(1500);
}

static Value str(const char *text)
{
    return Value::bytes(QByteArray(text));
}

static Value strings(std::initializer_list<const char *> texts)
{
    QList<Value> items;
    for (const char *text : texts)
        items += str(text);
    return Value::list(items);
}

static Value ints(std::initializer_list<int> numbers)
{
    QList<Value> items;
    for (int n : numbers)
        items += Value::integer(n);
    return Value::list(items);
}

void tst_TarnRuntime::argumentFrames_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<Value>("expected");

    // Seven arguments give eight entries, the last being "none" for the index past the end.
    QTest::newRow("types of every argument")
        << QByteArray("t_types(1, 2.5, \"s\", TRUE, NULL, list(), tarnhost_mainWindow())")
        << strings({"integer", "real", "string", "boolean", "NULL", "list", "window", "none"});
    // Two empty positions are two NULL arguments.
    QTest::newRow("empty positions are NULL arguments") << QByteArray("t_types(,)") << strings({"NULL", "NULL", "none"});
    QTest::newRow("no arguments") << QByteArray("t_count()") << Value::integer(0);
    QTest::newRow("string argument") << QByteArray("t_string(\"a\\\"b\")") << str("a\"b");
    QTest::newRow("integer is not a string") << QByteArray("t_string(1)") << Value();
    QTest::newRow("NULL is not a string") << QByteArray("t_string(NULL)") << Value();
    QTest::newRow("missing argument") << QByteArray("t_string()") << Value();
    // The inner call returns 2 before the outer one runs, and the outer one then sees two
    // arguments, so the result is also 2.
    QTest::newRow("arguments are evaluated first") << QByteArray("t_count(t_count(1, 2), 5)") << Value::integer(2);
    QTest::newRow("frames nest through evaluate") << QByteArray("t_nested(7, 8)") << ints({2, 3, 2});
    QTest::newRow("list items") << QByteArray("t_listInfo(list(\"a\", 2.5, 3, NULL, list()))")
                                << strings({"s:a", "r:2.5", "r:3", "-", "-"});
    QTest::newRow("not a list") << QByteArray("t_listInfo(\"a\")") << Value();
    QTest::newRow("arguments handed back") << QByteArray("t_echo(\"a\", list(1, list()), NULL)")
                                           << Value::list({str("a"), Value::list({Value::integer(1), Value::list()}), Value()});
    QTest::newRow("window argument") << QByteArray("t_windowName(tarnhost_mainWindow())") << str("tarnhost_mainWindow");
    QTest::newRow("not a window") << QByteArray("t_windowName(\"w\")") << Value();
    // A constant is used as a bare name, not called.
    QTest::newRow("constant") << QByteArray("list(t_answer)") << ints({41});
}

void tst_TarnRuntime::argumentFrames()
{
    QFETCH(QByteArray, text);
    QFETCH(Value, expected);
    // The main window lives on; create it before counting objects.
    Runtime::instance().mainWindow();
    Value unused = Runtime::instance().evaluate(QByteArray("tarnhost_mainWindow()"));
    unused = Value();

    const int live = ValueObject::liveCount();
    {
        TarnValue *result = tarn()->evaluate("CmdOp", text.constData());
        QCOMPARE(Value::borrow(result), expected);
        tarn()->releaseValue(result);
    }
    QCOMPARE(m_errors, QStringList());
    // Outside any handler no frame is left, so the count is 0.
    QCOMPARE(trun_num_parm(), 0); // every frame was popped
    // Everything handed to, created by or taken back from the handlers is freed again.
    QCOMPARE(ValueObject::liveCount(), live);
}

void tst_TarnRuntime::refusesBadVocabulary_data()
{
    QTest::addColumn<QByteArray>("language");
    QTest::addColumn<QByteArray>("rowName");
    // 0 and 2 are the kinds used by the function and constant rows; 1 is neither and is refused.
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("withHandler");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("function") << QByteArray("TARN") << QByteArray("t_ok_fn") << 0 << true << true;
    QTest::newRow("constant") << QByteArray("TARN") << QByteArray("t_ok_const") << 2 << false << true;
    QTest::newRow("other language") << QByteArray("LISP") << QByteArray("t_bad_lang") << 0 << true << false;
    QTest::newRow("unknown kind") << QByteArray("TARN") << QByteArray("t_bad_kind") << 1 << true << false;
    QTest::newRow("function without handler") << QByteArray("TARN") << QByteArray("t_bad_nohandler") << 0 << false << false;
    QTest::newRow("empty name") << QByteArray("TARN") << QByteArray("") << 0 << true << false;
}

void tst_TarnRuntime::refusesBadVocabulary()
{
    QFETCH(QByteArray, language);
    QFETCH(QByteArray, rowName);
    QFETCH(int, kind);
    QFETCH(bool, withHandler);
    QFETCH(bool, accepted);

    // A good row first: a bad record must not leave half of itself behind.
    const QByteArray firstName = QByteArray("t_first_" + QByteArray(QTest::currentDataTag())).replace(' ', '_');
    const TarnVocabularyRow rows[] = {
        {firstName.constData(), TarnFunction, handler(&argumentCount), {}},
        {rowName.constData(), kind, withHandler ? handler(&argumentCount) : 0, {}},
    };
    const TarnVocabularyRecord record = {"Probe", language.constData(), rows, 2};
    QCOMPARE(tarn()->registerVocabulary(nullptr, nullptr, nullptr, 1, &record), accepted);
    // Registration is all or nothing: the good first row exists only if the whole record was
    // accepted.
    QCOMPARE(Runtime::instance().hasFunction(QString::fromLatin1(firstName)), accepted);
    // An empty name cannot be looked up.
    if (!rowName.isEmpty())
        QCOMPARE(Runtime::instance().hasFunction(QString::fromLatin1(rowName)) ||
                     Runtime::instance().hasConstant(QString::fromLatin1(rowName)), accepted);
}

// Releasing results twice, releasing borrowed items, NULL and foreign pointers must all be harmless.
void tst_TarnRuntime::releasingIsSafe()
{
    const int live = ValueObject::liveCount();
    TarnValue *list = tarn()->evaluate("CmdOp", "list(list(\"a\", \"b\"), list(), \"c\", 4)");
    QVERIFY(list);
    QCOMPARE(tarn()->listLength(list), 4);
    // List items are borrowed from their list and stay owned by it.
    TarnValue *inner = tarn()->listItem(list, 0);
    QCOMPARE(inner->type, tarn()->listType());
    TarnValue *a = tarn()->listItem(inner, 0);
    tarn()->releaseValue(a);         // borrowed: as the flat list readers do not, the pair readers do
    tarn()->releaseValue(a);
    tarn()->releaseValue(inner);
    // After the harmless releases, the borrowed items still read correctly.
    QCOMPARE(QByteArray(tarn()->stringValue(tarn()->listItem(inner, 0))), QByteArray("a"));
    QCOMPARE(QByteArray(tarn()->stringValue(tarn()->listItem(list, 2))), QByteArray("c"));
    tarn()->releaseValue(nullptr);
    tarn()->releaseValue(list);
    // A second release of the same result must do nothing.
    tarn()->releaseValue(list);      // a second release of the same result
    // Releasing the outer result freed the whole tree.
    QCOMPARE(ValueObject::liveCount(), live);

    // A created value that was never handed over is not the runtime's to free.
    TarnValue *created = tval_create_string("mine");
    // Ignored, so the string can still be read afterwards.
    tarn()->releaseValue(created);
    QCOMPARE(QByteArray(tarn()->stringValue(created)), QByteArray("mine"));
}

// Two results of the same variable are separate values: releasing one leaves the other intact.
void tst_TarnRuntime::handedOutValuesAreCopies()
{
    Runtime::instance().evaluate(QByteArray("shared = list(\"x\");"));
    TarnValue *first = tarn()->evaluate("CmdOp", "shared");
    TarnValue *second = tarn()->evaluate("CmdOp", "list(shared)");
    // Each evaluation hands out its own value, even for the same variable.
    QVERIFY(first != second);
    TarnValue *item = tarn()->listItem(second, 0);
    tarn()->releaseValue(item); // borrowed, although equal to a handed-out result
    tarn()->releaseValue(second);
    QCOMPARE(tarn()->listLength(first), 1);
    QCOMPARE(QByteArray(tarn()->stringValue(tarn()->listItem(first, 0))), QByteArray("x"));
    tarn()->releaseValue(first);
}

void tst_TarnRuntime::nullItemsAreReadable()
{
    TarnValue *list = tarn()->evaluate("CmdOp", "list(list(),,)");
    QCOMPARE(tarn()->listLength(list), 3);
    // Indexes 1 and 2 are NULL items, while 3 and -1 fall outside the three items; each still
    // gives a non-null placeholder.
    for (int i : {1, 2, 3, -1}) { // NULL items and indexes out of range
        TarnValue *item = tarn()->listItem(list, i);
        QVERIFY(item);
        // The placeholder is neither a list nor a string, reads as an empty string and carries no
        // data.
        QVERIFY(item->type != tarn()->listType() && item->type != tarn()->stringType());
        QCOMPARE(QByteArray(tarn()->stringValue(item)), QByteArray());
        double number = 0;
        QCOMPARE(tval_real_value(item, &number), 0);
        QVERIFY(!tval_value_data(item));
        tarn()->releaseValue(item);
    }
    int flag = 7;
    // Reading a boolean from NULL fails and leaves the output untouched.
    QVERIFY(!tarn()->booleanValue(tarn()->listItem(list, 1), &flag));
    QCOMPARE(flag, 7);
    tarn()->releaseValue(list);
    // Unlike list items, a NULL result of evaluate is a null pointer.
    QVERIFY(!tarn()->evaluate("CmdOp", "NULL"));
}

void tst_TarnRuntime::windowRecordFollowsWidget()
{
    auto widget = std::make_unique<QWidget>();
    widget->setObjectName(QStringLiteral("probe"));
    // Wraps a widget that the test owns, so the value can outlive it.
    Value window = Runtime::instance().windowValue(widget.get());
    QVERIFY(window.isWindow());
    QCOMPARE(window.type(), &AwinInst);
    auto *record = static_cast<AwinRecord *>(tval_value_data(window.tarnValue()));
    QVERIFY(record && record->host);
    QCOMPARE(record->widget, widget.get());
    QCOMPARE(window.toWidget(), widget.get());

    // Destroying the widget must clear record->widget.
    widget.reset();
    // A window that went away reads as a record without widget, never a dangling pointer.
    record = static_cast<AwinRecord *>(tval_value_data(window.tarnValue()));
    QVERIFY(record);
    QCOMPARE(record->widget, nullptr);
    QCOMPARE(window.toWidget(), nullptr);
}

void tst_TarnRuntime::interfaceLookUp_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<bool>("provide");
    QTest::addColumn<bool>("refuseOnce");
    QTest::addColumn<bool>("first");  // an interface on the first look-up
    QTest::addColumn<bool>("second"); // on the second
    QTest::newRow("provided") << QByteArray("TARN") << true << false << true << true;
    QTest::newRow("not provided") << QByteArray("TARN") << false << false << false << false;
    QTest::newRow("refused once") << QByteArray("TARN") << true << true << false << true;
    QTest::newRow("unknown key") << QByteArray("NOPE") << true << false << false << false;
}

void tst_TarnRuntime::interfaceLookUp()
{
    QFETCH(QByteArray, key);
    QFETCH(bool, provide);
    QFETCH(bool, refuseOnce);
    QFETCH(bool, first);
    QFETCH(bool, second);
    Runtime &runtime = Runtime::instance();
    runtime.setProvideInterface(provide);
    // Refuses only the next look-up, so "refused once" gives false and then true.
    if (refuseOnce)
        runtime.refuseInterfaceOnce();
    PluginManagerInterface *manager = runtime.pluginManager();
    // Only the key "TARN" yields the interface, and only while it is provided.
    QCOMPARE(manager->getInterface(key.constData()) == tarn(), first);
    QCOMPARE(manager->getInterface(key.constData()) == tarn(), second);
}

void tst_TarnRuntime::pluginManagerRecords()
{
    Runtime &runtime = Runtime::instance();
    // The interface reports whatever version the runtime was set to.
    runtime.setInterfaceVersion(1999);
    QCOMPARE(tarn()->version(), 1999);
    QCOMPARE(QByteArray(tarn()->languageName()), QByteArray("TARN"));

    int object = 0;
    // The pointer is stored under its name and returned unchanged.
    QVERIFY(runtime.pluginManager()->registerInterface(&object, "ProbeIFC"));
    QVERIFY(runtime.registeredInterfaces().contains(QLatin1String("ProbeIFC")));
    QCOMPARE(runtime.registeredInterface(QStringLiteral("ProbeIFC")), &object);

    // The text is kept as it is, while the sink receives it with the prefix "tarnhost: plug-in
    // error: ".
    runtime.pluginManager()->reportError("probe failed");
    QCOMPARE(runtime.reportedErrors().last(), QStringLiteral("probe failed"));
    QCOMPARE(m_errors, QStringList(QStringLiteral("tarnhost: plug-in error: probe failed")));

    const TarnVocabularyRow row = {"t_refused", TarnConstant, 1, {}};
    const TarnVocabularyRecord record = {"Refused", "TARN", &row, 1};
    // Refuses only the next registration, so the same record succeeds on the second try;
    // setAcceptVocabulary(false) refuses every registration until cleanup restores it.
    runtime.refuseVocabularyOnce();
    QVERIFY(!tarn()->registerVocabulary(nullptr, nullptr, nullptr, 1, &record));
    QVERIFY(!runtime.hasConstant(QStringLiteral("t_refused")));
    QVERIFY(tarn()->registerVocabulary(nullptr, nullptr, nullptr, 1, &record));
    runtime.setAcceptVocabulary(false);
    QVERIFY(!tarn()->registerVocabulary(nullptr, nullptr, nullptr, 1, &record));
}

void tst_TarnRuntime::registrationAgain()
{
    Runtime &runtime = Runtime::instance();
    runtime.setRegistrationFunction(nullptr);
    // Without a registration function, both the direct call and the built-in fail, with one error
    // line between them.
    QVERIFY(!runtime.registerPlugin());
    QVERIFY(runtime.evaluate(QByteArray("tarnhost_register()")).isNull());
    QCOMPARE(m_errors.size(), 1);

    registrations = 0;
    runtime.setRegistrationFunction(&countingRegistration);
    QVERIFY(runtime.registerPlugin());
    runtime.evaluate(QByteArray("tarnhost_register(); tarnhost_register();"));
    // One direct call plus two from the script make 3.
    QCOMPARE(registrations, 3);
    // The function receives the runtime's own plug-in manager.
    QCOMPARE(lastManager, runtime.pluginManager());
    // Cleared so that no later call reaches the counting function.
    runtime.setRegistrationFunction(nullptr);
}

void tst_TarnRuntime::loadPluginFailures()
{
    QString error;
    // A missing file fails with a non-empty error text.
    QVERIFY(!Runtime::instance().loadPlugin(QStringLiteral("/nonexistent/libnothing.so"), &error));
    QVERIFY(!error.isEmpty());
    // A shared library without the two entry points is not a plug-in.
    QVERIFY(!Runtime::instance().loadPlugin(QStringLiteral("libm.so.6"), &error));
    // The error names the missing entry point.
    QVERIFY2(error.contains(QLatin1String("RegisterLibraryContents")), qPrintable(error));
}

QTEST_MAIN(tst_TarnRuntime)
#include "tst_tarnruntime.moc"

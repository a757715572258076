/*
 * Tests HostCommands, the table of plug-in commands that the runtime exposes as functions. These
 * commands answer from canned values, or from handlers that tests install, and they log every call
 * they accept. Commands are sent as C strings through TarnInterface::evaluate, the way the plug-in
 * sends them, or run as scripts through Runtime. The log records the function name, the parsed
 * arguments and the raw command text. init() resets the shared HostCommands state and installs an
 * error sink, so each test starts with no answers, no handlers, an empty log and no errors. Script
 * built-ins named tarnhost_ set answers, read the log and poll a command until it answers true.
 */
#include "host/tarninterface.h"
#include "tarnhost/commands/hostcommands.h"
#include "tarnhost/runtime/tarnhostruntime.h"

#include <QtTest>

using tarnhost::CommandCall;
using tarnhost::HostCommands;
using tarnhost::Runtime;
using tarnhost::Value;

// Registers Value as a metatype, so it can be used as a column type in the data tables below.
Q_DECLARE_METATYPE(tarnhost::Value)

class tst_TarnHostCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void everyCommandExists();
    void answers_data();
    void answers();
    void logsParsedArguments_data();
    void logsParsedArguments();
    void logsNestedCommandTexts();
    void handlerBeforeAnswers();
    void scriptBuiltIns();
    void scriptBuiltInErrors_data();
    void scriptBuiltInErrors();
    void unknownCommand();
    void waitForCondition_data();
    void waitForCondition();

private:
    TarnInterface *tarn() { return Runtime::instance().tarnInterface(); }
    // Evaluates like the plug-in does and takes the result back.
    Value send(const char *text)
    {
        // The name "CmdOp" is passed as the first argument, as the plug-in does.
        TarnValue *result = tarn()->evaluate("CmdOp", text);
        // The Value is taken before the result is released, so the test works only with its own
        // copy.
        Value value = Value::borrow(result);
        tarn()->releaseValue(result);
        return value;
    }
    // Error lines collected by the sink installed in init().
    QStringList m_errors;
};

void tst_TarnHostCommands::init()
{
    HostCommands::instance().reset();
    m_errors.clear();
    Runtime::instance().setErrorSink([this](const QString &line) { m_errors += line; });
}

void tst_TarnHostCommands::cleanup()
{
    // The sink captures this object, so it is removed after each test.
    Runtime::instance().setErrorSink(nullptr);
}

static Value str(const char *text)
{
    // Expected text values are built as byte values, which the parsed arguments and answers
    // compare equal to.
    return Value::bytes(QByteArray(text));
}

void tst_TarnHostCommands::everyCommandExists()
{
    const QStringList names = HostCommands::catalogue();
    // The set removes duplicates, so equal sizes prove each name appears once in the catalogue.
    QCOMPARE(QSet<QString>(names.cbegin(), names.cend()).size(), names.size());
    for (const QString &name : names) {
        QVERIFY2(Runtime::instance().hasFunction(name), qPrintable(name));
        QVERIFY(name.startsWith(QLatin1String("Brisel_")) || name.startsWith(QLatin1String("host_"))
                || name.startsWith(QLatin1String("emSetupView_")));
        // Untold, a command answers NULL without an error.
        QCOMPARE(send((name + QLatin1String("()")).toLatin1().constData()), Value());
    }
    QCOMPARE(m_errors, QStringList());
    // Each of those calls is logged exactly once, so the log has one entry per catalogue name.
    QCOMPARE(HostCommands::instance().log().size(), names.size());
}

void tst_TarnHostCommands::answers_data()
{
    QTest::addColumn<QList<Value>>("answers");
    QTest::addColumn<QList<Value>>("expected"); // for successive calls

    const Value one = Value::integer(1);
    const Value two = Value::integer(2);
    // With no answers set, every call gives NULL.
    QTest::newRow("untold") << QList<Value>() << QList<Value>{Value(), Value()};
    QTest::newRow("fixed") << QList<Value>{str("w")} << QList<Value>{str("w"), str("w"), str("w")};
    // Answers are used in order, and the last one repeats once they run out: three answers over
    // four calls give true, true, false, false.
    QTest::newRow("sequence, last repeats") << QList<Value>{Value::boolean(true), Value::boolean(true), Value::boolean(false)}
                                            << QList<Value>{Value::boolean(true), Value::boolean(true),
                                                            Value::boolean(false), Value::boolean(false)};
    // NULL is a valid answer inside a sequence and does not end it.
    QTest::newRow("NULL within a sequence") << QList<Value>{Value(), one, two} << QList<Value>{Value(), one, two, two};
    QTest::newRow("list answer") << QList<Value>{Value::list({str("a"), Value::list()})}
                                 << QList<Value>{Value::list({str("a"), Value::list()})};
}

void tst_TarnHostCommands::answers()
{
    QFETCH(QList<Value>, answers);
    QFETCH(QList<Value>, expected);
    HostCommands &commands = HostCommands::instance();
    commands.setAnswers(QStringLiteral("Brisel_circuitSim_isBatchSimRunning"), answers);
    for (const Value &answer : expected)
        QCOMPARE(send("Brisel_circuitSim_isBatchSimRunning()"), answer);
    // Other commands are not affected.
    QCOMPARE(send("Brisel_circuit_isVorViModeRunning()"), Value());
    // A new answer starts over.
    commands.setAnswer(QStringLiteral("Brisel_circuitSim_isBatchSimRunning"), Value::integer(9));
    QCOMPARE(send("Brisel_circuitSim_isBatchSimRunning()"), Value::integer(9));
}

void tst_TarnHostCommands::logsParsedArguments_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("function");
    QTest::addColumn<QList<Value>>("arguments");

    QTest::newRow("no arguments") << QByteArray("Brisel_getVerboseMode()") << "Brisel_getVerboseMode" << QList<Value>();
    QTest::newRow("optional lists") << QByteArray(R"(Brisel_highlightNets("d", NULL, list("net1")))")
                                    << "Brisel_highlightNets" << QList<Value>{str("d"), Value(), Value::list({str("net1")})};
    QTest::newRow("escaped name") << QByteArray(R"(Brisel_updateNetName("d", "a\"b", "c\\d"))")
                                  << "Brisel_updateNetName" << QList<Value>{str("d"), str("a\"b"), str("c\\d")};
    QTest::newRow("newline in name") << QByteArray("Brisel_setNetType(\"d\", \"n\n1\", \"Power\")")
                                     << "Brisel_setNetType" << QList<Value>{str("d"), str("n\n1"), str("Power")};
    QTest::newRow("batch list with blank") << QByteArray(R"(Brisel_circuitSim_setBatchSimList(list("a","b") ))")
                                           << "Brisel_circuitSim_setBatchSimList"
                                           << QList<Value>{Value::list({str("a"), str("b")})};
    QTest::newRow("bools and ints") << QByteArray(R"(Brisel_updateLayoutView("l:c:v",TRUE,FALSE,TRUE,FALSE,list()))")
                                    << "Brisel_updateLayoutView"
                                    << QList<Value>{str("l:c:v"), Value::boolean(true), Value::boolean(false),
                                                    Value::boolean(true), Value::boolean(false), Value::list()};
    QTest::newRow("em views") << QByteArray(R"(Brisel_createEmViews("d", "x", list(list(list("p1"), list())), list(list("Adaptive", 1e9, 10)), FALSE))")
                              << "Brisel_createEmViews"
                              << QList<Value>{str("d"), str("x"),
                                              Value::list({Value::list({Value::list({str("p1")}), Value::list()})}),
                                              Value::list({Value::list({str("Adaptive"), Value::real(1e9), Value::integer(10)})}),
                                              Value::boolean(false)};
}

void tst_TarnHostCommands::logsParsedArguments()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, function);
    QFETCH(QList<Value>, arguments);

    send(text.constData());
    const QList<CommandCall> log = HostCommands::instance().log();
    // One command text gives exactly one log entry.
    QCOMPARE(log.size(), 1);
    QCOMPARE(log.first().function, function);
    QCOMPARE(log.first().arguments, arguments);
    // The logged text is the exact text that was sent, including escapes and spacing.
    QCOMPARE(log.first().text, QString::fromLatin1(text));
    // calls() filters the log by function name.
    QCOMPARE(HostCommands::instance().calls(function).size(), 1);
    QCOMPARE(m_errors, QStringList());

    // From a script the call is logged alike, without a command text.
    HostCommands::instance().clearLog();
    // The same text run as a script must give the same parsed arguments, but no command text.
    Runtime::instance().evaluate(text);
    QCOMPARE(HostCommands::instance().log().size(), 1);
    QCOMPARE(HostCommands::instance().log().first().arguments, arguments);
    QCOMPARE(HostCommands::instance().log().first().text, QString());
}

void tst_TarnHostCommands::logsNestedCommandTexts()
{
    HostCommands &commands = HostCommands::instance();
    // The handler sends a second command while the first is still running.
    commands.setHandler(QStringLiteral("Brisel_writeSetupFile"), [this](const QList<Value> &) {
        return send("Brisel_getWorkDirPath()");
    });
    commands.setAnswer(QStringLiteral("Brisel_getWorkDirPath"), str("/w"));
    QCOMPARE(send("Brisel_writeSetupFile(\"d\")"), str("/w"));
    const QList<CommandCall> log = commands.log();
    // Both calls are logged. The outer call comes first, so it is logged before its handler runs,
    // and each entry keeps its own text.
    QCOMPARE(log.size(), 2);
    QCOMPARE(log.at(0).function, QStringLiteral("Brisel_writeSetupFile"));
    QCOMPARE(log.at(0).text, QStringLiteral("Brisel_writeSetupFile(\"d\")"));
    QCOMPARE(log.at(1).text, QStringLiteral("Brisel_getWorkDirPath()"));
}

void tst_TarnHostCommands::handlerBeforeAnswers()
{
    HostCommands &commands = HostCommands::instance();
    // An answer is set first, so the test can show that the handler takes precedence over it.
    commands.setAnswer(QStringLiteral("Brisel_getPinCount"), Value::integer(4));
    QList<Value> seen;
    commands.setHandler(QStringLiteral("Brisel_getPinCount"), [&seen](const QList<Value> &arguments) {
        seen = arguments;
        // Answers with the length of the first argument, so "abc" gives 3.
        return Value::integer(arguments.first().toString().size());
    });
    QCOMPARE(send("Brisel_getPinCount(\"abc\")"), Value::integer(3));
    QCOMPARE(seen, QList<Value>{str("abc")});
    QCOMPARE(commands.log().size(), 1); // handled calls are logged too
    // Removing the handler with nullptr brings back the stored answer, 4.
    commands.setHandler(QStringLiteral("Brisel_getPinCount"), nullptr);
    QCOMPARE(send("Brisel_getPinCount(\"abc\")"), Value::integer(4));
    // reset() removes answers and handlers and empties the log, so the next call is NULL and the
    // only entry in the log.
    commands.reset();
    QCOMPARE(send("Brisel_getPinCount(\"abc\")"), Value());
    QCOMPARE(commands.log().size(), 1);
}

void tst_TarnHostCommands::scriptBuiltIns()
{
    Runtime &runtime = Runtime::instance();
    // A single script sets a fixed answer and a two-step sequence for two commands.
    runtime.evaluate(QByteArray("tarnhost_setAnswer(\"Brisel_getCurrentDesignName\", \"lib:cell:layout\");"
                                "tarnhost_setAnswers(\"Brisel_designExist\", list(FALSE, TRUE));"));
    QCOMPARE(send("Brisel_getCurrentDesignName()"), str("lib:cell:layout"));
    QCOMPARE(send("Brisel_designExist(\"x\")"), Value::boolean(false));
    QCOMPARE(send("Brisel_designExist(\"y\")"), Value::boolean(true));
    // The log built-in returns one pair per call, holding the function name and the list of its
    // arguments.
    QCOMPARE(runtime.evaluate(QByteArray("tarnhost_commandLog()")),
             Value::list({Value::list({str("Brisel_getCurrentDesignName"), Value::list()}),
                          Value::list({str("Brisel_designExist"), Value::list({str("x")})}),
                          Value::list({str("Brisel_designExist"), Value::list({str("y")})})}));
    runtime.evaluate(QByteArray("tarnhost_clearLog()"));
    QCOMPARE(runtime.evaluate(QByteArray("tarnhost_commandLog()")), Value::list());
    QCOMPARE(m_errors, QStringList());
}

void tst_TarnHostCommands::scriptBuiltInErrors_data()
{
    QTest::addColumn<QByteArray>("text");
    // Each row misuses a setter built-in. The misuse must be rejected as a whole.
    QTest::newRow("not a command") << QByteArray("tarnhost_setAnswer(\"Brisel_nothing\", 1)");
    QTest::newRow("name not a string") << QByteArray("tarnhost_setAnswer(1, 1)");
    QTest::newRow("missing value") << QByteArray("tarnhost_setAnswer(\"Brisel_getPinCount\")");
    QTest::newRow("answers not a list") << QByteArray("tarnhost_setAnswers(\"Brisel_getPinCount\", 1)");
}

void tst_TarnHostCommands::scriptBuiltInErrors()
{
    QFETCH(QByteArray, text);
    // A failed run returns false and logs one error line.
    QVERIFY(!Runtime::instance().run(text, QString(), nullptr));
    QCOMPARE(m_errors.size(), 1);
    // No answer took effect, so the command still gives NULL.
    QCOMPARE(send("Brisel_getPinCount(\"a\")"), Value());
}

void tst_TarnHostCommands::unknownCommand()
{
    QCOMPARE(send("Brisel_notACommand(\"x\")"), Value());
    QCOMPARE(m_errors.size(), 1);
    // The error line names the unknown function. Unknown commands are not logged.
    QVERIFY(m_errors.first().contains(QLatin1String("unknown function 'Brisel_notACommand'")));
    QVERIFY(HostCommands::instance().log().isEmpty());
    // Arguments of a known command that fail stop the call before it is logged.
    QCOMPARE(send("Brisel_designExist(nope())"), Value());
    QVERIFY(HostCommands::instance().log().isEmpty());
}

void tst_TarnHostCommands::waitForCondition_data()
{
    QTest::addColumn<QList<Value>>("answers");
    // polls of -1 means the poll count is not checked, because it depends on when the timer fires.
    QTest::addColumn<bool>("fromTimer"); // the answer turns true in a timer, so events must run
    QTest::addColumn<int>("limit");
    QTest::addColumn<Value>("expected");
    QTest::addColumn<int>("polls");
    QTest::newRow("true at once") << QList<Value>{Value::boolean(true)} << false << 60000 << Value::boolean(true) << 1;
    QTest::newRow("true on the third poll") << QList<Value>{Value::boolean(false), Value::boolean(false), Value::boolean(true)}
                                            << false << 60000 << Value::boolean(true) << 3;
    QTest::newRow("set by a timer") << QList<Value>{Value::boolean(false)} << true << 60000 << Value::boolean(true) << -1;
    // With a limit of 0 and a NULL answer, the condition is tried once and the wait answers false.
    QTest::newRow("never, no time") << QList<Value>{Value()} << false << 0 << Value::boolean(false) << 1;
}

void tst_TarnHostCommands::waitForCondition()
{
    QFETCH(QList<Value>, answers);
    QFETCH(bool, fromTimer);
    QFETCH(int, limit);
    QFETCH(Value, expected);
    QFETCH(int, polls);
    HostCommands &commands = HostCommands::instance();
    const QString poll = QStringLiteral("Brisel_circuitSim_isAllQueSucceeded");
    commands.setAnswers(poll, answers);
    if (fromTimer)
        QTimer::singleShot(0, [&] { commands.setAnswer(poll, Value::boolean(true)); });
    // Builds tarnhost_waitFor("<command>()", limit). The condition is passed as script text to be
    // polled.
    const QByteArray text = "tarnhost_waitFor(\"" + poll.toLatin1() + "()\", " + QByteArray::number(limit) + ")";
    QCOMPARE(Runtime::instance().evaluate(text), expected);
    if (polls > 0)
        QCOMPARE(commands.calls(poll).size(), polls);
    QCOMPARE(m_errors, QStringList());
}

QTEST_GUILESS_MAIN(tst_TarnHostCommands)
#include "tst_tarnhostcommands.moc"

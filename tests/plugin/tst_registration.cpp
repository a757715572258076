/*
 * Each test starts the tarnhost program with options and either a name or a script, then checks
 * the lines it printed and counts the error lines that carry an expected message. Together the
 * tests cover several behaviours. The plug-in accepts interface versions 1001 through 1999 only. A
 * registration step that fails once is reported once and succeeds on the next tarnhost_register
 * call. A second registration adds nothing. Each of the three constants evaluates to 1.
 */
#include "tarnhostprocess.h"

#include <QtTest>

// Registration through the real tarnhost program loading the real plug-in.
class TestRegistration : public QObject
{
    Q_OBJECT

private slots:
    void interfaceVersion_data();
    void interfaceVersion();
    void failedStepIsRetried_data();
    void failedStepIsRetried();
    void secondRegistrationDoesNothing();
    void constants_data();
    void constants();
};

// Matched as a substring by errorLinesContaining, so a prefix the host adds to the error line does
// not matter.
static const char incompatible[] = "brisel plugin found an incompatible TARN interface";

// Counts lines, not occurrences: a line that holds the text twice still adds 1.
static int errorLinesContaining(const TarnhostRun &run, const QString &text)
{
    int count = 0;
    for (const QString &line : run.err)
        count += line.contains(text) ? 1 : 0;
    return count;
}

void TestRegistration::interfaceVersion_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<bool>("accepted");
    // Both edges of the accepted range appear on each side: 1000 and 2000 are refused, while 1001
    // and 1999 are accepted.
    QTest::newRow("1000 is too old") << 1000 << false;
    QTest::newRow("1001 is the first accepted") << 1001 << true;
    QTest::newRow("1500") << 1500 << true;
    QTest::newRow("1999 is the last accepted") << 1999 << true;
    QTest::newRow("2000 is too new") << 2000 << false;
    QTest::newRow("negative") << -1 << false;
}

void TestRegistration::interfaceVersion()
{
    QFETCH(int, version);
    QFETCH(bool, accepted);
    const TarnhostRun run = runTarnhost({"--tarn-version", QString::number(version)},
                                        "RaVo_brisel_pluginLoaded");
    // A refused version must be reported exactly once, and an accepted one not at all.
    QCOMPARE(errorLinesContaining(run, incompatible), accepted ? 0 : 1);
    if (accepted) {
        // An accepted version prints the constant's value "1" and leaves no error line of any
        // kind.
        QCOMPARE(run.out, QStringList{"1"});
        QVERIFY(run.err.isEmpty());
    } else {
        // The vocabulary was never registered, so the name is unknown to the language.
        QCOMPARE(run.out, QStringList{"NULL"});
    }
}

void TestRegistration::failedStepIsRetried_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("message");
    QTest::newRow("no interface") << "--no-interface-once" << "brisel plugin failed to get TARN interface";
    QTest::newRow("vocabulary refused") << "--refuse-vocabulary-once"
                                        << "brisel plugin could not register TARN vocabulary";
}

void TestRegistration::failedStepIsRetried()
{
    QFETCH(QString, option);
    QFETCH(QString, message);
    // The option makes the first registration attempt fail. The script prints the interface list
    // before and after an explicit retry, then reads a constant to show that the vocabulary is now
    // defined.
    const TarnhostRun run = runTarnhostScript({option}, "print(tarnhost_registeredInterfaces());\n"
                                                        "tarnhost_register();\n"
                                                        "print(tarnhost_registeredInterfaces());\n"
                                                        "print(RaVo_brisel_pluginLoaded);\n");
    // Exactly one error line overall, and it is the expected one: the retry itself reports
    // nothing.
    QCOMPARE(errorLinesContaining(run, message), 1);
    QCOMPARE(run.err.size(), 1);
    // The empty list() before the retry and the single interface after it show that the first
    // attempt registered nothing.
    QCOMPARE(run.out, (QStringList{"list()", "list(\"VevuEmPluginIFC\")", "1"}));
}

void TestRegistration::secondRegistrationDoesNothing()
{
    // Registers twice explicitly. The interface must then appear once in the list, not twice.
    const TarnhostRun run = runTarnhostScript({}, "tarnhost_register();\n"
                                                  "tarnhost_register();\n"
                                                  "print(tarnhost_registeredInterfaces());\n"
                                                  "print(RaVo_brisel_setupAvailable);\n");
    // On failure, the error lines are shown in the test's message.
    QVERIFY2(run.err.isEmpty(), qPrintable(run.err.join('\n')));
    QCOMPARE(run.out, (QStringList{"list(\"VevuEmPluginIFC\")", "1"}));
}

void TestRegistration::constants_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("pluginLoaded") << "RaVo_brisel_pluginLoaded";
    QTest::newRow("setupAvailable") << "RaVo_brisel_setupAvailable";
    QTest::newRow("analysisAvailable") << "RaVo_brisel_analysisAvailable";
}

void TestRegistration::constants()
{
    QFETCH(QString, name);
    // Evaluating the bare name prints its value, so each constant must print "1" without any
    // error.
    const TarnhostRun run = runTarnhost({}, name);
    QCOMPARE(run.out, QStringList{"1"});
    QVERIFY(run.err.isEmpty());
}

QTEST_GUILESS_MAIN(TestRegistration)
#include "tst_registration.moc"

/*
 * Loads the real plug-in file into the tarnhost Runtime once and calls its file-name and directory
 * functions by evaluating script text that call() builds. initTestCase creates a temporary tree
 * with directories that hold files and subdirectories, nothing at all, files only, and non-ASCII
 * names. Results come back as Values: strings, lists turned into QStringLists by texts(), or NULL
 * for bad arguments and for empty or missing directories.
 */
#include "tarnhost/runtime/tarnhostruntime.h"

#include <QtTest>

using tarnhost::Runtime;
using tarnhost::Value;

// The file-name and directory functions, called through the language with the real plug-in loaded.
class TestFileHandlers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fileNameParts_data();
    void fileNameParts();
    void badArgumentGivesNull_data();
    void badArgumentGivesNull();
    void directoryLists();
    void emptyOrMissingDirectoryGivesNull_data();
    void emptyOrMissingDirectoryGivesNull();
    void utf8Names_data();
    void utf8Names();

private:
    // A member, so the tree made in initTestCase lasts through every test function and is removed
    // when the test object is destroyed.
    QTemporaryDir m_dir;
};

static QString call(const QString &function, const QString &argument)
{
    QString quoted = argument;
    // Backslashes must be escaped before quotes; otherwise the backslash added for a quote is
    // doubled again. For example a"b becomes a\"b, but with the steps reversed it becomes a\\"b.
    quoted.replace("\\", "\\\\").replace("\"", "\\\"");
    // For example call("f", "x") gives f("x").
    return QString("%1(\"%2\")").arg(function, quoted);
}

static QStringList sorted(QStringList list)
{
    // The functions do not guarantee the order of entries, so both sides are sorted before
    // comparing.
    list.sort();
    return list;
}

static QStringList texts(const Value &value)
{
    QStringList result;
    for (const Value &item : value.toList())
        result << item.toString();
    return result;
}

void TestFileHandlers::initTestCase()
{
    QString error;
    // On failure loadPlugin fills error, which becomes the failure message.
    QVERIFY2(Runtime::instance().loadPlugin(BRISEL_PLUGIN_FILE, &error), qPrintable(error));
    QVERIFY(m_dir.isValid());
    QDir root(m_dir.path());
    root.mkpath("full/sub1");
    root.mkpath("full/sub2");
    root.mkpath("empty");
    root.mkpath("onlyfiles");
    // The non-ASCII directories and files are used only by utf8Names.
    root.mkpath("ud-é/sub-é");
    root.mkpath("日本/日本-sub");
    // Opening for writing creates an empty file; the QFile closes when it goes out of scope.
    for (const QString &name : {"full/a.txt", "full/b.tar.gz", "onlyfiles/c", "ud-é/é.txt", "日本/日本.txt"}) {
        QFile file(root.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
}

void TestFileHandlers::fileNameParts_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("shortName");
    QTest::addColumn<QString>("completeBaseName");
    QTest::addColumn<QString>("absolutePath");
    // Relative paths resolve against the process's working directory, read here when the rows are
    // built.
    const QString cwd = QDir::currentPath();
    QTest::newRow("relative") << "dir/sub/file.txt" << "file.txt" << "file" << cwd + "/dir/sub";
    QTest::newRow("absolute") << "/data/x/file.txt" << "file.txt" << "file" << "/data/x";
    // A trailing slash means no file name, so the short name and the base name are empty and the
    // slash is dropped from the path.
    QTest::newRow("trailing slash") << "/data/x/dir/" << "" << "" << "/data/x/dir";
    QTest::newRow("no suffix") << "/data/noSuffix" << "noSuffix" << "noSuffix" << "/data";
    // Only the last suffix is removed: archive.tar.gz gives archive.tar.
    QTest::newRow("two suffixes") << "/data/archive.tar.gz" << "archive.tar.gz" << "archive.tar" << "/data";
    QTest::newRow("bare name") << "name.ds" << "name.ds" << "name" << cwd;
    QTest::newRow("blank inside") << "/data/my file.v1.xml" << "my file.v1.xml" << "my file.v1" << "/data";
}

void TestFileHandlers::fileNameParts()
{
    QFETCH(QString, path);
    QFETCH(QString, shortName);
    QFETCH(QString, completeBaseName);
    QFETCH(QString, absolutePath);
    Runtime &host = Runtime::instance();
    QCOMPARE(host.evaluate(call("RaVo_brisel_getShortFileName", path)).toString(), shortName);
    QCOMPARE(host.evaluate(call("RaVo_brisel_getCompleteBaseName", path)).toString(), completeBaseName);
    QCOMPARE(host.evaluate(call("RaVo_brisel_getAbsolutePath", path)).toString(), absolutePath);
}

void TestFileHandlers::badArgumentGivesNull_data()
{
    QTest::addColumn<QString>("expression");
    for (const char *function : {"RaVo_brisel_getShortFileName", "RaVo_brisel_getCompleteBaseName",
                                 "RaVo_brisel_getAbsolutePath", "RaVo_brisel_getFileNameList",
                                 "RaVo_brisel_getDirNameList"}) {
        // Four kinds of bad argument for each of the five functions, 20 rows in all.
        QTest::addRow("%s missing", function) << QString("%1()").arg(function);
        QTest::addRow("%s integer", function) << QString("%1(3)").arg(function);
        QTest::addRow("%s list", function) << QString("%1(list(\"a\"))").arg(function);
        QTest::addRow("%s NULL", function) << QString("%1(NULL)").arg(function);
    }
}

void TestFileHandlers::badArgumentGivesNull()
{
    QFETCH(QString, expression);
    const Value result = Runtime::instance().evaluate(expression);
    // On failure the message shows the literal of the value that came back instead of NULL.
    QVERIFY2(result.isNull(), qPrintable(result.literal()));
}

void TestFileHandlers::directoryLists()
{
    Runtime &host = Runtime::instance();
    const QString full = m_dir.filePath("full");
    // The file list holds only files and the directory list only subdirectories; each returns bare
    // names, not paths.
    QCOMPARE(sorted(texts(host.evaluate(call("RaVo_brisel_getFileNameList", full)))),
             (QStringList{"a.txt", "b.tar.gz"}));
    QCOMPARE(sorted(texts(host.evaluate(call("RaVo_brisel_getDirNameList", full)))),
             (QStringList{"sub1", "sub2"}));
    // A trailing slash names the same directory.
    QCOMPARE(sorted(texts(host.evaluate(call("RaVo_brisel_getDirNameList", full + "/")))),
             (QStringList{"sub1", "sub2"}));
}

void TestFileHandlers::emptyOrMissingDirectoryGivesNull_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("directory");
    QTest::newRow("files of empty") << "RaVo_brisel_getFileNameList" << "empty";
    QTest::newRow("dirs of empty") << "RaVo_brisel_getDirNameList" << "empty";
    QTest::newRow("files of missing") << "RaVo_brisel_getFileNameList" << "missing";
    QTest::newRow("dirs of missing") << "RaVo_brisel_getDirNameList" << "missing";
    // A directory with no entries of the requested kind gives NULL, not an empty list; so does a
    // file given where a directory is expected.
    QTest::newRow("dirs of files only") << "RaVo_brisel_getDirNameList" << "onlyfiles";
    QTest::newRow("files of a file") << "RaVo_brisel_getFileNameList" << "onlyfiles/c";
}

void TestFileHandlers::emptyOrMissingDirectoryGivesNull()
{
    QFETCH(QString, function);
    QFETCH(QString, directory);
    const Value result = Runtime::instance().evaluate(call(function, m_dir.filePath(directory)));
    QVERIFY2(result.isNull(), qPrintable(result.literal()));
}

void TestFileHandlers::utf8Names_data()
{
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("subdirectory");
    QTest::newRow("Latin letter") << "ud-é" << "é.txt" << "sub-é";
    QTest::newRow("CJK") << "日本" << "日本.txt" << "日本-sub";
}

// Regression: host strings were read and answered as Latin-1, so a directory named ud-é listed as
// missing, é.txt came back as one byte and 日本.txt as ??.txt.
void TestFileHandlers::utf8Names()
{
    QFETCH(QString, directory);
    QFETCH(QString, file);
    QFETCH(QString, subdirectory);
    Runtime &host = Runtime::instance();
    const QString path = m_dir.filePath(directory);
    const QString filePath = path + "/" + file;
    // Compares raw bytes, so the returned name must be exactly the UTF-8 encoding of the file
    // name.
    QCOMPARE(host.evaluate(call("RaVo_brisel_getShortFileName", filePath)).toBytes(), file.toUtf8());
    QCOMPARE(host.evaluate(call("RaVo_brisel_getCompleteBaseName", filePath)).toString(), QFileInfo(file).completeBaseName());
    QCOMPARE(host.evaluate(call("RaVo_brisel_getAbsolutePath", filePath)).toString(), path);
    // Each test directory holds one file and one subdirectory, so these lists need no sorting.
    QCOMPARE(texts(host.evaluate(call("RaVo_brisel_getFileNameList", path))), QStringList{file});
    QCOMPARE(texts(host.evaluate(call("RaVo_brisel_getDirNameList", path))), QStringList{subdirectory});

    // A relative path is taken from a working directory whose name is not ASCII either.
    const QString saved = QDir::currentPath();
    QVERIFY(QDir::setCurrent(path));
    const QString absolute = host.evaluate(call("RaVo_brisel_getAbsolutePath", file)).toString();
    // The working directory is restored before the comparison, because a failing QCOMPARE returns
    // at once and would leave it changed.
    QVERIFY(QDir::setCurrent(saved));
    // Compared with the canonical path, so the result is expected to have symbolic links in the
    // temporary directory's path resolved.
    QCOMPARE(absolute, QDir(path).canonicalPath());
}

QTEST_MAIN(TestFileHandlers)
#include "tst_filehandlers.moc"

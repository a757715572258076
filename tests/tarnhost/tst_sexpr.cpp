#include "tarnhost/kicad/sexpr.h"

#include <QtTest>

using tarnhost::SExprDocument;
using tarnhost::SExprLexer;
using tarnhost::SExprNode;
using tarnhost::SExprToken;

// The S-expression tokenizer and tree under the board reader.
class tst_SExpr : public QObject
{
    Q_OBJECT

private slots:
    void tokens_data();
    void tokens();
    void tree();
    void numbers_data();
    void numbers();
    void errors_data();
    void errors();
};

void tst_SExpr::tokens_data()
{
    QTest::addColumn<QByteArray>("text");
    // Open and close tokens appear as their bare text. Symbols are prefixed "s:" and strings "q:".
    QTest::addColumn<QStringList>("expected"); // kind letter and text: ( ) s"symbol" q"string"

    // The string token's range leaves out the quote marks, so "\"c d\"" yields q:c d, with the
    // inner space kept.
    QTest::newRow("nested") << QByteArray("(a (b 1.5) \"c d\")")
                            << QStringList{"(", "s:a", "(", "s:b", "s:1.5", ")", "q:c d", ")"};
    // The token keeps escapes as raw bytes. Here the body is a\"b with the backslash still
    // present; unescaping happens only in the tree.
    QTest::newRow("string keeps parentheses and escapes raw")
        << QByteArray("(net 3 \"/SPI/CLK(0)\" \"a\\\"b\")") << QStringList{"(", "s:net", "s:3", "q:/SPI/CLK(0)", "q:a\\\"b", ")"};
    QTest::newRow("symbols end at quotes and parentheses")
        << QByteArray("(layers *.Cu\"x\")") << QStringList{"(", "s:layers", "s:*.Cu", "q:x", ")"};
    // Tab, CR and LF all count as whitespace between tokens.
    QTest::newRow("blank lines and tabs") << QByteArray("\n\t( a\r\n)\n") << QStringList{"(", "s:a", ")"};
    // Input made only of whitespace yields End at once, so no tokens are seen.
    QTest::newRow("empty") << QByteArray("  ") << QStringList();
}

void tst_SExpr::tokens()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, expected);
    SExprLexer lexer(text);
    QStringList seen;
    for (SExprToken token = lexer.next(); token.kind != SExprToken::End; token = lexer.next()) {
        // Offsets index bytes of the input, so the token text is sliced from the original array.
        const QString body = QString::fromLatin1(text.mid(token.begin, token.end - token.begin));
        switch (token.kind) {
        case SExprToken::Open:
        case SExprToken::Close:
            seen << body;
            break;
        case SExprToken::Symbol:
            seen << "s:" + body;
            break;
        case SExprToken::String:
            seen << "q:" + body;
            break;
        // Any other kind, such as an error token, fails the row.
        default:
            QFAIL("unexpected token");
        }
    }
    QCOMPARE(seen, expected);
}

void tst_SExpr::tree()
{
    SExprDocument document;
    QString error;
    QVERIFY(document.parse("(kicad_pcb\n (net 1 \"a\\\"b\\\\c\")\n (pad \"1\" smd locked (at 1 2))\n)", &error));
    const SExprNode root = document.root();
    QVERIFY(root.isList());
    // head() is the first atom of a list, which is the list's name.
    QCOMPARE(root.head(), QByteArrayView("kicad_pcb"));
    const SExprNode net = root.find("net");
    // Node lines count from 1, and the net list starts on the second line.
    QCOMPARE(net.line(), 2);
    // Child 0 is the head, so child 2 is the third element: the net's name string.
    QCOMPARE(net.child(2).text(), QStringLiteral("a\"b\\c"));
    QVERIFY(net.child(2).isString());
    const SExprNode pad = root.find("pad");
    QVERIFY(pad.hasAtom("locked"));
    // hasAtom matches symbols only. The quoted "1" is a string and does not count.
    QVERIFY(!pad.hasAtom("1")); // a string is no symbol
    QCOMPARE(pad.find("at").child(2).atom(), QByteArrayView("2"));
    // A missing child or index gives a null node, which converts to false, so lookups can be
    // chained without checks.
    QVERIFY(!root.find("zone"));
    QVERIFY(!pad.child(9));
}

void tst_SExpr::numbers_data()
{
    QTest::addColumn<QByteArray>("atom");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    QTest::newRow("integer") << QByteArray("31") << true << 31.0;
    QTest::newRow("negative fraction") << QByteArray("-0.635") << true << -0.635;
    QTest::newRow("exponent") << QByteArray("1e-05") << true << 1e-05;
    QTest::newRow("leading plus") << QByteArray("+2") << true << 2.0;
    QTest::newRow("word") << QByteArray("oval") << false << 0.0;
    QTest::newRow("trailing junk") << QByteArray("1.5mm") << false << 0.0;
}

void tst_SExpr::numbers()
{
    QFETCH(QByteArray, atom);
    QFETCH(bool, ok);
    QFETCH(double, value);
    SExprDocument document;
    QString error;
    // The atom is wrapped as the second element of a one-element list, so child(1) is the atom.
    QVERIFY(document.parse("(x " + atom + ")", &error));
    bool converted = !ok;
    // A failed conversion must also return 0.0.
    QCOMPARE(document.root().child(1).toDouble(&converted), value);
    QCOMPARE(converted, ok);
}

void tst_SExpr::errors_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("error");
    // The line reported is where the text ends, and the message counts the lists still open there.
    QTest::newRow("truncated") << QByteArray("(kicad_pcb\n (net 1 \"a\")\n (footprint \"x\"") << "line 3: the text ends inside 2 unclosed lists";
    QTest::newRow("unterminated string") << QByteArray("(a\n \"b)") << "line 2: a string is not terminated";
    QTest::newRow("stray close") << QByteArray("(a))") << "line 1: unexpected ')'";
    QTest::newRow("second top-level list") << QByteArray("(a)\n(b)") << "line 2: text after the end of the top-level list";
    QTest::newRow("atom outside a list") << QByteArray("a (b)") << "line 1: expected '('";
    QTest::newRow("nothing") << QByteArray("\n\n") << "line 3: no expression";
}

void tst_SExpr::errors()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, error);
    SExprDocument document;
    QString reason;
    QVERIFY(!document.parse(text, &reason));
    // Only the start of the message is fixed, so the reason may add detail after it.
    QVERIFY2(reason.startsWith(error), qPrintable(reason));
    // A failed parse must not leave a partial tree behind.
    QVERIFY(!document.root());
}

QTEST_APPLESS_MAIN(tst_SExpr)
#include "tst_sexpr.moc"

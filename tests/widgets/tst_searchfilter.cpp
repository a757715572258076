/*
 * Tests SearchFilter, a one-row table whose cells are SearchLineEdit fields, one per column, built
 * by setColumns. Each key stroke in any field emits textEdited with the texts of all fields.
 * followsTheTableBelow connects a table's header and scroll bar to the filter's slots and checks
 * that the filter copies column widths, column order and scroll position. hint compares the image
 * of a SearchLineEdit with that of a plain QLineEdit to tell when the "Search" hint is drawn.
 */
#include "widgets/searchfilter.h"
#include "widgets/searchlineedit.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtTest>

using namespace brisel;

// The search row above a table and its fields' "Search" hint.
class TestSearchFilter : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void everyKeyEmitsAllTexts_data();
    void everyKeyEmitsAllTexts();
    void setColumnsAgainReplacesFields();
    void followsTheTableBelow();
    void hint_data();
    void hint();
};

// Returns the line edit in row 0 of the given column, or null if that cell holds none.
static QLineEdit *field(SearchFilter &filter, int column)
{
    return qobject_cast<QLineEdit *>(filter.cellWidget(0, column));
}

void TestSearchFilter::cleanup()
{
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestSearchFilter::everyKeyEmitsAllTexts_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("last");
    // The first emission follows "P" and the last follows "P1*"; the other fields stay empty in
    // both.
    QTest::newRow("first field") << 0 << QStringList{"P", "", ""} << QStringList{"P1*", "", ""};
    QTest::newRow("middle field") << 1 << QStringList{"", "P", ""} << QStringList{"", "P1*", ""};
    QTest::newRow("last field") << 2 << QStringList{"", "", "P"} << QStringList{"", "", "P1*"};
}

void TestSearchFilter::everyKeyEmitsAllTexts()
{
    QFETCH(int, column);
    QFETCH(QStringList, first);
    QFETCH(QStringList, last);
    SearchFilter filter;
    filter.setColumns(3);
    QCOMPARE(filter.rowCount(), 1);
    QCOMPARE(filter.columnCount(), 3);
    for (int c = 0; c < 3; ++c)
        QVERIFY(qobject_cast<SearchLineEdit *>(filter.cellWidget(0, c)));

    QSignalSpy spy(&filter, &SearchFilter::textEdited);
    QTest::keyClicks(field(filter, column), "P1*");
    // Three characters typed, three emissions.
    QCOMPARE(spy.count(), 3);
    QCOMPARE(spy.first().at(0).toStringList(), first);
    QCOMPARE(spy.last().at(0).toStringList(), last);

    // Backspace counts as one more edit and leaves "P1".
    QTest::keyClick(field(filter, column), Qt::Key_Backspace);
    QCOMPARE(spy.count(), 4);
    QCOMPARE(spy.last().at(0).toStringList().at(column), QString("P1"));
}

// Regression: a second setColumns must not make every key stroke emit twice.
void TestSearchFilter::setColumnsAgainReplacesFields()
{
    SearchFilter filter;
    filter.setColumns(3);
    // A second call with fewer columns replaces the three fields with two.
    filter.setColumns(2);
    QCOMPARE(filter.columnCount(), 2);
    QSignalSpy spy(&filter, &SearchFilter::textEdited);
    QTest::keyClicks(field(filter, 1), "x");
    // A single emission shows that the discarded fields no longer emit.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().at(0).toStringList(), (QStringList{"", "x"}));
}

void TestSearchFilter::followsTheTableBelow()
{
    // The window lives on the stack and owns the layout, filter and table, so cleanup finds no
    // top-level widget left.
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *filter = new SearchFilter;
    auto *table = new QTableWidget(20, 3);
    layout->addWidget(filter);
    layout->addWidget(table);
    filter->setColumns(3);
    QHeaderView *header = table->horizontalHeader();
    header->setSectionsMovable(true);
    connect(header, &QHeaderView::sectionResized, filter, &SearchFilter::resizeSection);
    connect(header, &QHeaderView::sectionMoved, filter, &SearchFilter::moveSection);
    connect(table->horizontalScrollBar(), &QScrollBar::valueChanged, filter, &SearchFilter::adjustScrollPosition);
    // With per-pixel scrolling, the scroll bar value is in pixels, which is what the filter must
    // copy.
    table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Columns of 250 and 90 already exceed 300, so the table can scroll to 40.
    window.resize(300, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    header->resizeSection(0, 250);
    header->resizeSection(1, 90);
    QCOMPARE(filter->columnWidth(0), 250);
    QCOMPARE(filter->columnWidth(1), 90);

    // Moving visual section 2 to position 0 must make logical column 2 the filter's first visual
    // column too.
    header->moveSection(2, 0);
    QCOMPARE(filter->horizontalHeader()->logicalIndex(0), 2);

    table->horizontalScrollBar()->setValue(40);
    QCOMPARE(filter->horizontalScrollBar()->value(), 40);
}

void TestSearchFilter::hint_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<bool>("hinted");
    // Only an empty, unfocused field shows the hint.
    QTest::newRow("empty, no focus") << "" << false << true;
    QTest::newRow("empty, focused") << "" << true << false;
    QTest::newRow("text, no focus") << "P1" << false << false;
    QTest::newRow("text, focused") << "P1" << true << false;
}

// The hint is compared, pixel by pixel, with a plain line edit in the same state.
void TestSearchFilter::hint()
{
    QFETCH(QString, text);
    QFETCH(bool, focused);
    QFETCH(bool, hinted);
    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    auto *search = new SearchLineEdit;
    auto *plain = new QLineEdit;
    auto *other = new QLineEdit; // takes the focus when neither compared field may have it
    // Both compared fields have the same fixed size and text, so their images differ only if the
    // hint is drawn.
    for (QLineEdit *edit : {static_cast<QLineEdit *>(search), plain}) {
        edit->setFixedSize(140, 28);
        edit->setText(text);
        layout->addWidget(edit);
    }
    layout->addWidget(other);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Focus only takes effect in an active window, so the test waits for activation.
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    if (focused) {
        search->setFocus();
        QTRY_VERIFY(search->hasFocus());
        search->setCursorPosition(0); // the cursor stays left of the compared area
    } else {
        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
    }
    // Right of the cursor and inside the frame, which a focused field draws differently.
    const QRect inside(10, 4, search->width() - 14, search->height() - 8);
    const QImage searchImage = search->grab().toImage().copy(inside);
    const QImage plainImage = plain->grab().toImage().copy(inside);
    // A screenshot is saved only for the hinted case.
    if (QTest::currentDataTag() == QLatin1String("empty, no focus"))
        QVERIFY(search->grab().save(QStringLiteral(BRISEL_BINARY_DIR "/searchlineedit_hint.png")));
    QCOMPARE(searchImage != plainImage, hinted);
}

QTEST_MAIN(TestSearchFilter)
#include "tst_searchfilter.moc"

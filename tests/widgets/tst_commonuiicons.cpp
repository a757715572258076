/*
 * Checks the icons in the CommonUi resource and the disabledPixmap helper. initTestCase registers
 * the resource so that ":/CommonUi/<name>" paths resolve. The icons test renders each named icon
 * at its size and uses paintedPixels to check that it is neither blank nor a full square. The
 * remaining tests cover disabledPixmap for an icon built from two raster sizes and for a null
 * icon.
 */
#include "widgets/disabledpixmap.h"

#include <QApplication>
#include <QIcon>
#include <QStyle>
#include <QImage>
#include <QtTest>

using namespace brisel;

// The icons drawn for the analyzer load through the SVG icon engine and paint something at their size.
class TestCommonUiIcons : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void icons_data();
    void icons();
    void disabledPixmapOfAnIconWithSizes();
    void disabledPixmapOfANullIcon();
};

void TestCommonUiIcons::initTestCase()
{
    Q_INIT_RESOURCE(commonui);
}

void TestCommonUiIcons::icons_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("size");
    QTest::newRow("R") << "R" << 24;
    QTest::newRow("L") << "L" << 24;
    QTest::newRow("C") << "C" << 24;
    QTest::newRow("Gnd") << "Gnd" << 24;
    QTest::newRow("Gnd16") << "Gnd16" << 16;
    QTest::newRow("Vdc") << "Vdc" << 16;
    QTest::newRow("Iac") << "Iac" << 16;
    QTest::newRow("expandTree24") << "expandTree24" << 24;
    QTest::newRow("collapseTree24") << "collapseTree24" << 24;
    QTest::newRow("smanalyz24") << "smanalyz24" << 24;
    QTest::newRow("fileOpen24") << "fileOpen24" << 24;
    QTest::newRow("fileSave24") << "fileSave24" << 24;
    QTest::newRow("editCopy24") << "editCopy24" << 24;
    QTest::newRow("editPaste24") << "editPaste24" << 24;
    QTest::newRow("editCut24") << "editCut24" << 24;
    QTest::newRow("itemSchematic24") << "itemSchematic24" << 24;
    QTest::newRow("itemDDS24") << "itemDDS24" << 24;
    QTest::newRow("threeDEMPreview24") << "threeDEMPreview24" << 24;
    QTest::newRow("threeDEMPostproc16") << "threeDEMPostproc16" << 16;
    QTest::newRow("itemLayout24") << "itemLayout24" << 24;
    QTest::newRow("em_model24") << "em_model24" << 24;
    QTest::newRow("green_bullet") << "green_bullet" << 16;
}

// Counts the pixels with any non-zero alpha. A 24×24 image has 576 pixels, so an icon of that size
// must paint between 25 and 575 of them.
static int paintedPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    }
    return count;
}

void TestCommonUiIcons::icons()
{
    QFETCH(QString, name);
    QFETCH(int, size);
    const QIcon icon(":/CommonUi/" + name);
    QVERIFY(!icon.isNull());
    const QImage image = icon.pixmap(size, size).toImage();
    QCOMPARE(image.size(), QSize(size, size));
    const int painted = paintedPixels(image);
    // Neither empty nor a filled square.
    QVERIFY2(painted > size, qPrintable(QString::number(painted)));
    QVERIFY2(painted < size * size, qPrintable(QString::number(painted)));

    // Regression: scalable icons list no sizes, and their disabled pixmap was empty.
    const QImage disabled = disabledPixmap(icon).toImage();
    // A scalable icon offers no fixed sizes, so the disabled pixmap is expected at the style's
    // small icon size.
    const int small = QApplication::style()->pixelMetric(QStyle::PM_SmallIconSize);
    QCOMPARE(disabled.size(), QSize(small, small));
    QVERIFY(paintedPixels(disabled) > 0);
    // The disabled image must differ from the normal one at the same size. The conversion keeps a
    // mere format mismatch from counting as a difference.
    QVERIFY(disabled != icon.pixmap(small, small).toImage().convertToFormat(disabled.format()));
}

void TestCommonUiIcons::disabledPixmapOfAnIconWithSizes()
{
    QPixmap large(32, 32);
    large.fill(Qt::red);
    QPixmap small(16, 16);
    small.fill(Qt::red);
    QIcon icon;
    icon.addPixmap(large);
    icon.addPixmap(small);
    const QPixmap disabled = disabledPixmap(icon);
    // With 32 and 16 available, the larger pixmap is used.
    QCOMPARE(disabled.size(), QSize(32, 32));
    // The pixel at (5, 5) is no longer plain red once disabled.
    QVERIFY(disabled.toImage().pixelColor(5, 5) != QColor(Qt::red));
}

void TestCommonUiIcons::disabledPixmapOfANullIcon()
{
    QVERIFY(disabledPixmap(QIcon()).isNull());
}

QTEST_MAIN(TestCommonUiIcons)
#include "tst_commonuiicons.moc"

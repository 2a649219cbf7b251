// The scene's 16-bit pixels widened for the screen: every colour as Qt's own conversion gives it.
#include "desktop/scene/scenepicture.h"

#include <QTest>

#include <vector>

class TestWidening : public QObject
{
    Q_OBJECT

private slots:
    // Every one of the 65,536 colours, in rows of several lengths, so that the vector body of the
    // loop and the leftover pixels at a row's end are both used.
    void everyColourAsQtConvertsIt_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("546, the scene's row") << 546;
        QTest::newRow("256") << 256;
        QTest::newRow("13") << 13;
        QTest::newRow("1") << 1;
    }
    void everyColourAsQtConvertsIt()
    {
        QFETCH(int, width);
        std::vector<quint16> colours(65536);
        QImage all(256, 256, QImage::Format_RGB16);
        for (int i = 0; i < 65536; ++i) {
            colours[static_cast<size_t>(i)] = static_cast<quint16>(i);
            reinterpret_cast<quint16*>(all.scanLine(i / 256))[i % 256] = static_cast<quint16>(i);
        }
        const QImage expected = all.convertToFormat(QImage::Format_RGB32);
        // One word more than written, to see that a row ends where it should.
        std::vector<QRgb> widened(65536 + 1, 0x12345678u);
        for (int start = 0; start < 65536; start += width) {
            widenRgb16(colours.data() + start, widened.data() + start, qMin(width, 65536 - start));
        }
        for (int i = 0; i < 65536; ++i) {
            const QRgb qt = expected.pixel(i % 256, i / 256);
            if (widened[static_cast<size_t>(i)] != qt) {
                QFAIL(qPrintable(QStringLiteral("16-bit colour %1: widened %2, Qt %3")
                                     .arg(i, 4, 16, QLatin1Char('0'))
                                     .arg(widened[static_cast<size_t>(i)], 8, 16, QLatin1Char('0'))
                                     .arg(qt, 8, 16, QLatin1Char('0'))));
            }
        }
        QCOMPARE(widened[65536], 0x12345678u);
    }
};

QTEST_GUILESS_MAIN(TestWidening)
#include "tst_widening.moc"

/*
 * Checks model's field-text functions without a GUI: readFieldValue turns a field's text into a
 * whole number within 0..maximum, canonicalFieldText builds the text shown for a value, and
 * shortestDecimal writes a pattern coefficient. The reading rows set the rules. A prefix counts
 * only with its blank. Leading blanks and a sign may follow, and then ASCII digits with an
 * optional '.' fraction, rounded half up. Anything unreadable gives 0. initTestCase requires the
 * locale to come from the environment, so the same rows can run under a German and an English
 * locale.
 */
#include "model/fieldtext.h"

#include "localecheck.h"

#include <QTest>

using namespace model;

class TestFieldText : public QObject
{
    Q_OBJECT

private slots:
    // Run again under a German and an English locale: the reading must not follow the locale.
    void initTestCase()
    {
        requireLocaleFromEnvironment();
    }

    // Worked cases: "65.5" rounds to 66 and ".6" to 1. A 1 followed by 400 zeros lies beyond
    // double's range yet still clamps to 300, and its negative clamps to 0. 99999999999 exceeds
    // int and clamps rather than wraps. "Abstand: Abstand: 5" gives 0 because only one prefix is
    // skipped.
    void readsTheLeadingNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("expected");
        const QString ab = "Abstand: ";
        const QString w = "Winkel: ";
        QTest::newRow("canonical") << "Abstand: 80 cm" << ab << 300 << 80;
        QTest::newRow("bare number") << "80" << ab << 300 << 80;
        QTest::newRow("clamped to the maximum") << "Abstand: 500 cm" << ab << 300 << 300;
        QTest::newRow("negative") << "-20" << ab << 300 << 0;
        QTest::newRow("letters") << "abc" << ab << 300 << 0;
        QTest::newRow("empty") << "" << ab << 300 << 0;
        QTest::newRow("prefix without its blank") << "Abstand:80" << ab << 300 << 0;
        QTest::newRow("decimal comma ends the number") << "65,5" << ab << 300 << 65;
        QTest::newRow("fraction rounds") << "65.5" << ab << 300 << 66;
        QTest::newRow("fraction without digits before") << ".6" << ab << 300 << 1;
        QTest::newRow("angle edited") << "Winkel: 90 °" << w << 180 << 90;
        QTest::newRow("angle clamped") << "Winkel: 200 °" << w << 180 << 180;
        QTest::newRow("plus sign") << "+42" << w << 180 << 42;
        QTest::newRow("leading blanks") << "  42" << w << 180 << 42;
        QTest::newRow("long digits") << QString(400, '9') << ab << 300 << 300;
        QTest::newRow("long zeros") << QString(400, '0') + "7" << ab << 300 << 7;
        QTest::newRow("beyond double") << "1" + QString(400, '0') << ab << 300 << 300;
        QTest::newRow("beyond double, negative") << "-1" + QString(400, '0') << ab << 300 << 0;
        QTest::newRow("tiny fraction") << "0." + QString(400, '0') + "1" << ab << 300 << 0;
        QTest::newRow("beyond int") << "99999999999" << ab << 300 << 300;
        QTest::newRow("exponent ends the number") << "2e5" << ab << 300 << 2;
        QTest::newRow("lone sign") << "-" << ab << 300 << 0;
        QTest::newRow("lone point") << "." << ab << 300 << 0;
        QTest::newRow("sign and point") << "-." << ab << 300 << 0;
        QTest::newRow("arabic-indic digits") << QString::fromUtf8("٤٥") << ab << 300 << 0;
        QTest::newRow("fullwidth digits") << QString::fromUtf8("４５") << ab << 300 << 0;
        QTest::newRow("umlauts then digits") << QString::fromUtf8("ÄÖÜ12") << ab << 300 << 0;
        QTest::newRow("prefix then umlaut") << QString::fromUtf8("Winkel: ü") << w << 180 << 0;
        QTest::newRow("prefix twice") << "Abstand: Abstand: 5" << ab << 300 << 0;
    }
    void readsTheLeadingNumber()
    {
        QFETCH(QString, text);
        QFETCH(QString, prefix);
        QFETCH(int, maximum);
        QFETCH(int, expected);
        // toStdString yields UTF-8, so the degree sign, umlauts and non-ASCII digits arrive as
        // multi-byte sequences.
        QCOMPARE(readFieldValue(text.toStdString(), prefix.toStdString(), maximum), expected);
    }

    void canonicalText()
    {
        // The text is prefix, value and suffix joined with no padding, for example "Abstand: "
        // with 65 and " cm".
        QCOMPARE(QString::fromStdString(canonicalFieldText("Abstand: ", 65, " cm")), QString("Abstand: 65 cm"));
        QCOMPARE(QString::fromStdString(canonicalFieldText("Winkel: ", 0, " °")), QString::fromUtf8("Winkel: 0 °"));
    }

    void shortestDecimalOfCoefficients_data()
    {
        // The inputs are floats, so 0.667f is not exactly 0.667 in binary, yet the shortest
        // decimal that reads back to it is "0.667". 1.0f gives "1", without a trailing ".0".
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("omni") << 1.0f << "1";
        QTest::newRow("wide cardioid") << 0.667f << "0.667";
        QTest::newRow("cardioid") << 0.5f << "0.5";
        QTest::newRow("hypercardioid") << 0.334f << "0.334";
        QTest::newRow("eight") << 0.0f << "0";
    }
    void shortestDecimalOfCoefficients()
    {
        QFETCH(float, value);
        QFETCH(QString, expected);
        QCOMPARE(QString::fromStdString(shortestDecimal(value)), expected);
    }
};

QTEST_APPLESS_MAIN(TestFieldText)
#include "tst_fieldtext.moc"

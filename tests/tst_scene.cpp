// The main window as it opens, and the scene it draws.
#include "guitest.h"
#include "scenecheck.h"
#include "windowtest.h"

#include "desktop/fenster1.h"
#include "desktop/scene/bundlepictures.h"
#include "desktop/scene/scenepicture.h"
#include "desktop/windowregistry.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <memory>

using scene::hasColourNear;

class TestScene : public WindowTest
{
    Q_OBJECT

    // Sets the configuration directly and redraws, as a handler does.
    void configure(int spacing, int angle, int pattern, bool recalc = true)
    {
        // Writes the model directly, so the sliders and fields are not updated. Position must run
        // before Updatepic, so the pair is drawn at the columns that fit the new spacing.
        window->micab = spacing;
        window->micalpha = angle;
        // pattern indexes mchar and must be from 0 to 4. For example, 2 gives 0.5.
        window->micA = window->mchar[static_cast<size_t>(pattern)];
        window->Position();
        window->Updatepic(recalc);
    }

private slots:
    void opensAtTheDefaults()
    {
        QCOMPARE(window->micab, 65);
        QCOMPARE(window->micalpha, 0);
        QCOMPARE(window->micA, 0.5f);
        QCOMPARE(window->ypos, 362);
        QCOMPARE(window->mchar, (std::array<float, 5>{1.0f, 0.667f, 0.5f, 0.334f, 0.0f}));
        // The pair stands symmetrically about column 273, 22 px to each side at 65 cm.
        QCOMPARE(window->micposli, 251);
        QCOMPARE(window->micposre, 295);
        // The canvas's opening and the window's opening each search once; no control handler ran.
        QCOMPARE(window->searchRuns, 2);
        QVERIFY(!window->abchange);
        QVERIFY(!window->alphachange);
        QVERIFY(!window->preset);
        QVERIFY(!window->inDrag);
        QCOMPARE(window->pic.deviceIndependentSize(), QSizeF(546, 442));
        // The backing image is the logical 546 x 442 multiplied by an integer ratio, which is the
        // screen's pixel ratio rounded.
        QCOMPARE(window->pic.size(), QSize(546, 442) * scene::ratio(window->pic));
        QCOMPARE(scene::ratio(window->pic), qRound(window->devicePixelRatioF()));
        QCOMPARE(window->pic.depth(), 16);
    }

    void windowAndControls()
    {
        QCOMPARE(window->windowTitle(), QStringLiteral("Stereo Aufnahmewinkel"));
        QCOMPARE(window->centralWidget()->size(), QSize(566, 560));
        // Equal minimum and maximum sizes keep the window from being resized.
        QCOMPARE(window->minimumSize(), window->maximumSize()); // not resizable
        QVERIFY(!(window->windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(window->windowFlags() & Qt::WindowCloseButtonHint);

        struct Row {
            QWidget* control;
            QRect geometry;
        };
        // Geometries are in parent coordinates. StaticText2 is a child of Canvas1, so its
        // rectangle is measured inside the scene.
        const Row rows[] = {
            {window->Canvas1(), {10, 10, 546, 442}},     {window->StaticText2(), {245, 390, 60, 20}},
            {window->Slider1(), {20, 480, 125, 16}},     {window->Slider2(), {175, 480, 100, 16}},
            {window->Slider3(), {300, 480, 102, 16}},    {window->Canvas2(), {370, 512, 32, 32}},
            {window->EditField1(), {20, 518, 125, 22}},  {window->EditField2(), {175, 518, 100, 22}},
            {window->PushButton2(), {457, 524, 89, 20}}, {window->StaticText1(), {300, 512, 68, 32}},
        };
        for (const Row& row : rows) {
            QCOMPARE(row.control->geometry(), row.geometry);
            QVERIFY(row.control->isVisible());
            QVERIFY(row.control->isEnabled());
        }
        QCOMPARE(window->StaticText2()->parentWidget(), window->Canvas1());
        QVERIFY(!window->StaticText2()->autoFillBackground()); // the scene shows through
        QCOMPARE(window->StaticText2()->text(), QString());
        QCOMPARE(window->Slider1()->value(), 65);
        QCOMPARE(window->Slider1()->maximum(), 300);
        QCOMPARE(window->Slider1()->pageStep(), 20);
        QCOMPARE(window->Slider2()->value(), 0);
        QCOMPARE(window->Slider2()->maximum(), 180);
        QCOMPARE(window->Slider2()->pageStep(), 10);
        QCOMPARE(window->Slider3()->value(), 2);
        QCOMPARE(window->Slider3()->maximum(), 4);
        QCOMPARE(window->EditField1()->text(), QStringLiteral("Abstand: 65 cm"));
        QCOMPARE(window->EditField2()->text(), QStringLiteral("Winkel: 0 °"));
        QCOMPARE(window->PushButton2()->text(), QStringLiteral("Info"));
        QCOMPARE(window->StaticText1()->text(), QStringLiteral("Char. 0.5"));
        // Neither canvas takes keyboard focus, so Tab and typed keys stay with the sliders, fields
        // and button.
        QCOMPARE(window->Canvas1()->focusPolicy(), Qt::NoFocus);
        QCOMPARE(window->Canvas2()->focusPolicy(), Qt::NoFocus);
    }

    void defaultSceneShowsBothAngles()
    {
        const QImage& pic = window->pic;
        // Left microphone yellow, right one red, at their columns.
        QVERIFY(hasColourNear(pic, {251 - 8, 362 + 8}, scene::kYellowMic));
        QVERIFY(hasColourNear(pic, {251 + 8, 362 + 8}, scene::kYellowMic));
        QVERIFY(hasColourNear(pic, {295 - 8, 362 + 8}, scene::kRedMic));
        QVERIFY(hasColourNear(pic, {295 + 8, 362 + 8}, scene::kRedMic));
        QString why;
        QVERIFY2(scene::showsAngles(pic, 362, model::searchRecordingAngles(65, 0, 0.5f), &why), qPrintable(why));
        // 52 degrees in red, 106 in grey, on both sides.
        QCOMPARE(scene::edgeHits(pic, model::halfAngleOfStep(26), 362, scene::kRed), 6);
        QCOMPARE(scene::edgeHits(pic, model::halfAngleOfStep(53), 362, scene::kGrey), 6);
    }

    void configurations_data()
    {
        QTest::addColumn<int>("spacing");
        QTest::addColumn<int>("angle");
        QTest::addColumn<int>("pattern");
        // The rows cover named setups and edge cases: a fallback, a coincident pair, nothing
        // reached, the largest spacing and an angle reached only at the last step.
        QTest::newRow("ORTF") << 17 << 110 << 2;
        QTest::newRow("ab 35 cm, fallback") << 35 << 0 << 0;
        QTest::newRow("Blumlein, coincident") << 0 << 90 << 4;
        QTest::newRow("nothing reached") << 0 << 0 << 2;
        QTest::newRow("300 cm") << 300 << 0 << 0;
        QTest::newRow("75 only at the last step") << 0 << 63 << 2;
    }
    void configurations()
    {
        QFETCH(int, spacing);
        QFETCH(int, angle);
        QFETCH(int, pattern);
        configure(spacing, angle, pattern);
        QString why;
        QVERIFY2(scene::showsAngles(window->pic, 362,
                                    model::searchRecordingAngles(spacing, angle, window->mchar[size_t(pattern)]), &why),
                 qPrintable(why));
    }

    void fallbackRunsHorizontally()
    {
        // With the fallback, grey runs across the whole scene at y 360, just above the pair's row
        // at 362.
        configure(35, 0, 0);
        for (int x : {40, 120, 200, 350, 430, 510}) {
            QVERIFY2(hasColourNear(window->pic, {x, 360}, scene::kGrey), qPrintable(QString("x %1").arg(x)));
        }
    }

    // The diaphragm lines over every band of the axis angle and both sides of each boundary, as end
    // points in pic: the left microphone at its column, the right one mirrored about its own column
    // and two pixels to the left. The pair stands at 251 and 295 (65 cm) or both at 273 (coincident).
    void diaphragmLines_data()
    {
        QTest::addColumn<int>("spacing");
        QTest::addColumn<int>("angle");
        QTest::addColumn<int>("leftColumn"); // moved there by the test; 0 keeps Position's column
        QTest::addColumn<QLine>("left");     // a null line: no left line
        QTest::addColumn<QLine>("right");
        struct Row {
            int angle;
            QLine left65, right65, left0, right0;
        };
        // clang-format off
        const Row rows[] = {
            {0,   {242, 362, 258, 362}, {302, 362, 286, 362}, {}, {280, 362, 264, 362}},
            {10,  {242, 362, 258, 362}, {302, 362, 286, 362}, {}, {280, 362, 264, 362}},
            {11,  {240, 368, 253, 359}, {304, 368, 291, 359}, {262, 368, 275, 359}, {282, 368, 269, 359}},
            {85,  {240, 368, 253, 359}, {304, 368, 291, 359}, {262, 368, 275, 359}, {282, 368, 269, 359}},
            {86,  {240, 371, 250, 359}, {304, 371, 294, 359}, {262, 371, 272, 359}, {282, 371, 272, 359}},
            {95,  {240, 371, 250, 359}, {304, 371, 294, 359}, {262, 371, 272, 359}, {282, 371, 272, 359}},
            {96,  {241, 374, 246, 360}, {303, 374, 298, 360}, {263, 374, 268, 360}, {281, 374, 276, 360}},
            {170, {241, 374, 246, 360}, {303, 374, 298, 360}, {263, 374, 268, 360}, {281, 374, 276, 360}},
            {171, {243, 376, 243, 362}, {301, 376, 301, 362}, {265, 376, 265, 362}, {279, 376, 279, 362}},
            {180, {243, 376, 243, 362}, {301, 376, 301, 362}, {265, 376, 265, 362}, {279, 376, 279, 362}},
        };
        // clang-format on
        for (const Row& row : rows) {
            QTest::addRow("65 cm, %d degrees", row.angle) << 65 << row.angle << 0 << row.left65 << row.right65;
            QTest::addRow("coincident, %d degrees", row.angle) << 0 << row.angle << 0 << row.left0 << row.right0;
        }
        // At 10 degrees or less the coincident pair's left line would lie exactly under the right one;
        // with the left column moved away it shows whether it is drawn.
        QTest::newRow("coincident, left column apart, 10 degrees")
            << 0 << 10 << 200 << QLine() << QLine(280, 362, 264, 362);
        QTest::newRow("coincident, left column apart, 11 degrees")
            << 0 << 11 << 200 << QLine(189, 368, 202, 359) << QLine(282, 368, 269, 359);
    }
    void diaphragmLines()
    {
        QFETCH(int, spacing);
        QFETCH(int, angle);
        QFETCH(int, leftColumn);
        QFETCH(QLine, left);
        QFETCH(QLine, right);
        window->micab = spacing;
        window->micalpha = angle;
        // Position runs before the override, so the column set by the test is not reset by it.
        window->Position();
        if (leftColumn != 0) {
            window->micposli = leftColumn;
        }
        window->Updatepic(false); // no overlay over the microphones

        // The same scene drawn from the end points of the table.
        ScenePicture expected;
        // The expected picture is drawn at the scene's own ratio on white, so pixels can be
        // compared one to one.
        expected.create(QSize(546, 442), scene::ratio(window->pic), Qt::white);
        Graphics& g = expected.graphics();
        // The expected picture starts from the same background picture the scene draws, chosen for
        // the same pixel ratio.
        g.drawPicture(expected.atScale(*pictures::forPixelRatio(pictures::Orchester(), scene::ratio(window->pic))), 0,
                      0);
        g.penWidth = 2;
        g.penHeight = 2;
        // A coincident pair draws no left oval and shows both lines and the right oval in dark
        // grey. Otherwise the left microphone is yellow and the right one red.
        const bool coincident = spacing == 0;
        if (!coincident) {
            g.foreColor = QColor(218, 218, 48);
            g.drawOval(window->micposli - 8, 362, 16, 16);
        }
        g.foreColor = coincident ? QColor(52, 52, 52) : QColor(218, 218, 48);
        if (!left.isNull()) {
            g.drawLine(left.x1(), left.y1(), left.x2(), left.y2());
        }
        g.foreColor = coincident ? QColor(52, 52, 52) : QColor(255, 48, 48);
        // Drawing order decides which colour wins where shapes overlap, so the right oval and line
        // come last here.
        g.drawOval(window->micposre - 8, 362, 16, 16);
        g.drawLine(right.x1(), right.y1(), right.x2(), right.y2());

        // The strip covers x 170 to 319 and y 352 to 381. That holds the columns 200, 251, 273 and
        // 295, every line end and both ovals.
        const QRect strip(170, 352, 150, 30);
        const QImage got = scene::region(window->pic, strip);
        const QImage want = scene::region(expected.picture(), strip);
        for (int y = 0; y < want.height(); ++y) {
            for (int x = 0; x < want.width(); ++x) {
                // Compares device pixels and reports the first difference in logical coordinates.
                // For example, at ratio 2, device x 10 is reported as 175.
                if (got.pixel(x, y) != want.pixel(x, y)) {
                    const int r = scene::ratio(window->pic);
                    QFAIL(qPrintable(
                        QString("pixel (%1, %2) of the scene differs").arg(strip.x() + x / r).arg(strip.y() + y / r)));
                }
            }
        }
    }

    void quickRedrawLeavesNoOverlay()
    {
        // A quick redraw shows no grey boundary and leaves the label strip empty.
        window->Updatepic(false);
        const float full = model::halfAngleOfStep(53);
        QCOMPARE(scene::edgeHits(window->pic, full, 362, scene::kGrey), 0);
        QCOMPARE(scene::region(window->pic, scene::labelStrip(0, 362)),
                 scene::expectedLabelStrip(QString(), 0, 362, scene::ratio(window->pic)));
        // A full redraw runs the search exactly once more and brings back the six grey hits.
        const int runs = window->searchRuns;
        window->Updatepic(true);
        QCOMPARE(window->searchRuns, runs + 1);
        QCOMPARE(scene::edgeHits(window->pic, full, 362, scene::kGrey), 6);
    }

    void positionsOfThePair_data()
    {
        QTest::addColumn<int>("spacing");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");
        QTest::newRow("0") << 0 << 273 << 273;
        QTest::newRow("30") << 30 << 263 << 283;
        QTest::newRow("300") << 300 << 173 << 373;
        // 64 cm still gives a symmetric pair, at 21 px to each side of 273.
        QTest::newRow("64, symmetric") << 64 << 252 << 294;
    }
    void positionsOfThePair()
    {
        QFETCH(int, spacing);
        QFETCH(int, left);
        QFETCH(int, right);
        configure(spacing, 0, 2);
        QCOMPARE(window->micposli, left);
        QCOMPARE(window->micposre, right);
        // Probes inside the right oval, which is red for a spaced pair and grey for a coincident
        // one.
        QVERIFY(hasColourNear(window->pic, {right + 8, 370}, spacing ? scene::kRedMic : scene::kGrey));
    }

    void symbolCanvasShowsThePattern()
    {
        // Written out: the order of the program's own list is what this checks.
        const QImage* symbols[] = {pictures::SymboleKugel(), pictures::SymboleBreiteNiere(), pictures::SymboleNiere(),
                                   pictures::SymboleHyperniere(), pictures::SymboleAcht()};
        // setValue goes through the slider's own handler, unlike configure, so the symbol canvas
        // must follow it.
        for (int value = 0; value <= 4; ++value) {
            window->Slider3()->setValue(value);
            QVERIFY2(canvasShowsSymbol(window->Canvas2(), *symbols[value]),
                     qPrintable(QString("symbol %1").arg(value)));
        }
    }
};

QTEST_MAIN(TestScene)
#include "tst_scene.moc"

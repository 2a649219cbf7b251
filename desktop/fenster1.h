// The main window: the whole state of the microphone pair and every handler that changes it.
//
// Input flows one way. A slider, a typed value, a drag in the scene or a menu command reaches its
// handler; the handler writes the model fields below directly, clamped to their ranges; Updateab and
// UpdateWinkel bring sliders and fields in line with the model; Updatepic composes the orchestra and
// the two microphones in the offscreen picture pic and, on a full redraw, runs the recording-angle
// search (the pure functions of model/), which draws both angles through WinkelZeichnen. The scene
// canvas only copies pic to the screen. Writing a control from code raises that control's own
// handler inside the write, so handlers nest; only the last redraw of an action counts.
#pragma once

#include "desktop/menuhandlers.h"
#include "desktop/scene/scenepicture.h"
#include "desktop/widgets/canvas.h"
#include "model/recordingangle.h"
#include "planning/compare.h"
#include "planning/listening.h"

#include <QImage>
#include <QMainWindow>

#include <array>
#include <optional>

class Hoerprobe;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class SpokenNotice;

class Fenster1 : public QMainWindow, public MenuHandlerHost
{
    Q_OBJECT

public:
    Fenster1();
    ~Fenster1() override;

    // The model, in order of declaration.
    int micab = 0;    // spacing between the capsules, cm, 0..300
    int micalpha = 0; // angle between the axes, degrees, 0..180 (0: parallel)
    int micposli = 0; // column of the left microphone in pic
    int micposre = 0; // column of the right microphone in pic
    bool abchange = false;
    int ypos = 0;                         // top row of the microphone symbols in pic
    ScenePicture scenePicture;            // holds pic with its drawing context; paints it to the screen
    QImage& pic = scenePicture.picture(); // the scene, 546 x 442 at 16 bits per pixel
    std::array<float, 5> mchar{};         // pattern coefficient A for each position of Slider3
    float micA = 0.0f;                    // coefficient of the current pattern
    bool leftHalf = false;
    bool alphachange = false;
    bool preset = false; // a preset has been applied since start; never cleared
    bool inDrag = false;

    // How many times the recording angles have been searched (read by the tests).
    int searchRuns = 0;

    // The recording angles as a screen reader says them ("100 %: 94 Grad, 75 %: 68 Grad"), and
    // whether they still have to be spoken for the change in progress.
    QString spokenAngles;
    bool speechPending = false;

    // Controls.
    Canvas* Canvas1() const { return canvas1_; }
    QLabel* StaticText2() const { return staticText2_; }
    QSlider* Slider1() const { return slider1_; }
    QSlider* Slider2() const { return slider2_; }
    QSlider* Slider3() const { return slider3_; }
    Canvas* Canvas2() const { return canvas2_; }
    QLineEdit* EditField1() const { return editField1_; }
    QLineEdit* EditField2() const { return editField2_; }
    QPushButton* PushButton2() const { return pushButton2_; }
    QLabel* StaticText1() const { return staticText1_; }

    // Recording-angle model on the current configuration.
    float Berechnedt(float angle) const;
    float BerechnedL(float angle) const;
    float RichtungBerechnen(float dt, float dL) const;
    void Berechne();

    // Scene.
    void Canvas1_Open();
    // Copies the exposed part of pic to the screen.
    void Canvas1_Paint(QPainter& g, const QRect& exposed);
    void Canvas2_Paint(QPainter& g);
    void Position();
    void Updatepic(bool recalc);
    void WinkelZeichnen(float halfangle, int kind);

    // Screen reader: the angles of the last search, given to the value controls and spoken once the
    // change that found them is complete (aloud false: given only, nothing said).
    void rememberAngles(const model::SearchResult& result);
    void speakAngles(bool aloud);
    QString patternName() const;
    // Both pairs as a screen reader says them, B first (only with a kept pair).
    QString spokenComparison() const;
    // A pattern's coefficient as the label under the pattern slider shows it: "Char. 0.5".
    static QString coefficientText(float a);

    // Spacing, angle and pattern entry.
    void Updateab();
    void UpdateWinkel();
    void Slider1_ValueChanged();
    void Slider2_ValueChanged();
    void Slider3_ValueChanged();
    bool EditField1_KeyDown(const QString& key);
    bool EditField2_KeyDown(const QString& key);
    void EditField1_LostFocus();
    void EditField2_LostFocus();
    void EditField1_TextChange();
    void EditField2_TextChange();

    // Dragging the microphones in the scene.
    bool Canvas1_MouseDown(int x, int y);
    void Canvas1_MouseDrag(int x, int y);
    void Canvas1_MouseUp(int x, int y);

    // Presets and commands.
    bool _BearbeitenAB35_Action();
    bool _BearbeitenAB65_Action();
    bool _BearbeitenXY110_Action();
    bool _BearbeitenBlumlein_Action();
    bool _BearbeitenORTF_Action();
    bool _BearbeitenNOS_Action();
    bool _AblageSchließen_Action();
    bool _AblageBeenden_Action();
    bool _AblageUeber_Action();
    void PushButton2_Action();

    // Listening to the pair: played through the sound server, or saved as a sound file (the menu asks
    // for the file's name, saveHoerprobe takes it).
    bool _HoerprobeLautsprecher_Action();
    bool _HoerprobeKopfhoerer_Action();
    bool _HoerprobeAnhalten_Action();
    bool _HoerprobeSpeichern_Action();
    bool _HoerprobeUeber_Action();
    static QString hoerprobeAbout(); // the text the about item shows
    bool saveHoerprobe(const QString& path);
    Hoerprobe* hoerprobe() const { return hoerprobe_; }
    // The user's own takes through the pair, in a dialog of its own (one, kept with its takes).
    bool _HoerprobeEigeneAufnahmen_Action();

    // A comparison: the pair kept as A while the controls go on setting B, the current pair. A's
    // edges are drawn behind B's, thin and dashed, and both pairs are described and spoken.
    std::optional<planning::PairSetting> kept;
    planning::PairSetting currentPair() const;
    bool _VergleichMerken_Action();
    bool _VergleichTauschen_Action();
    bool _VergleichBeenden_Action();

    void Event_Open();
    void Event_Close();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Layout();
    void CreateControls();
    void AddMenuHandlers();
    bool applyPreset(int index); // the row of kPresets
    void readSpacingField();
    void readAngleField();
    void showInfoWindow();
    void keep(std::optional<planning::PairSetting> pair);
    void drawKeptPair();
    void redrawKeepingPair();
    model::SearchResult keptAngles_; // A's search, found once when A is kept
    model::SearchResult lastSearch_; // B's, as the last redraw found it
    Canvas* canvas1_ = nullptr;
    QLabel* staticText2_ = nullptr;
    QSlider* slider1_ = nullptr;
    QSlider* slider2_ = nullptr;
    QSlider* slider3_ = nullptr;
    Canvas* canvas2_ = nullptr;
    QLineEdit* editField1_ = nullptr;
    QLineEdit* editField2_ = nullptr;
    QPushButton* pushButton2_ = nullptr;
    QLabel* staticText1_ = nullptr;
    SpokenNotice* spokenNotice_ = nullptr;
    Hoerprobe* hoerprobe_ = nullptr;
    bool listen(planning::listening::Mode mode);
    void tellHoerprobeFailed();
};

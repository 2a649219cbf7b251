// The info window: what the tool does, the maker's logo and notice, and the "live drag" switch that
// decides whether a drag in the scene recomputes the recording angles at every step. It exists at
// most once; OK and "Schließen" hide it and keep the switch; its close box ends it.
#pragma once

#include "desktop/menuhandlers.h"

#include <QDialog>
#include <QPalette>

class Canvas;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class InfoFenster : public QDialog, public MenuHandlerHost
{
    Q_OBJECT

public:
    InfoFenster();
    ~InfoFenster() override;

    static QString infoText();

    bool placed = false; // has been given its first place on the screen

    Canvas* Canvas1() const { return canvas1_; }
    QLabel* StaticText2() const { return staticText2_; }
    QPlainTextEdit* EditField1() const { return editField1_; }
    QPushButton* OKButton() const { return okButton_; }
    QCheckBox* CheckBox1() const { return checkBox1_; }

    void OKButton_Action();
    bool _AblageSchließen_Action();
    void Event_Close();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Layout();
    void CreateControls();
    void fitCaption(QCheckBox* box);
    void AddMenuHandlers();
    void clearTitleOnScreen();
    void showSelection(bool shown);

    Canvas* canvas1_ = nullptr;
    QLabel* staticText2_ = nullptr;
    QPlainTextEdit* editField1_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QCheckBox* checkBox1_ = nullptr;
    QPalette focusedText_; // the text area's colours while it has the focus
};

// The one menu bar, "Ablage", "&Bearbeiten", "&Hörprobe" and "&Vergleich". Items carry their name as the action's
// object name; a chosen command is routed by that name to the frontmost window's handler.
#pragma once

#include <QMenuBar>

class MenuBar1 : public QMenuBar
{
    Q_OBJECT

public:
    // The shared menu bar, built on the first call.
    static MenuBar1* shared();

    QAction* item(const QString& name) const;

private:
    MenuBar1();
    void Untitled2();
    void Untitled3();
    void HoerprobeMenu();
    void VergleichMenu();
};

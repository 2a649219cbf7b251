// The seven pictures of the application, loose files in its resources folder. Each accessor loads
// its file on first use and keeps it; a missing folder or an unreadable file gives nullptr, and a
// later call tries again once the file has appeared or changed. Every caller gets the same picture
// object.
#pragma once

#include <QIODevice>
#include <QImage>
#include <QString>

#include <array>

namespace pictures {

// The files in the resources folder, by their exact names. The pattern symbols run from
// omnidirectional to figure-of-eight, the order of the pattern slider and its coefficients.
inline constexpr const char* kOrchestraFile = "Orchester";
inline constexpr std::array<const char*, 5> kSymbolFiles = {"Symbole Kugel", "Symbole BreiteNiere", "Symbole Niere",
                                                            "Symbole Hyperniere", "Symbole Acht"};
inline constexpr const char* kLogoFile = "Velmor-logo";
inline constexpr std::array<const char*, 7> kFiles = {
    kOrchestraFile, kSymbolFiles[0], kSymbolFiles[1], kSymbolFiles[2], kSymbolFiles[3], kSymbolFiles[4], kLogoFile};

// The folder the pictures are read from: the one set with setResourcesFolder, otherwise "resources"
// beside the executable, otherwise the installed share folder relative to the executable. Empty
// when none exists.
QString resourcesFolder();
// Points the accessors at another folder (tests use fixture folders); empty restores the default.
void setResourcesFolder(const QString& folder);
// Forgets every loaded picture (tests only: pictures otherwise stay until the program ends).
void clearCache();
// How many picture files have been read so far.
int fileReads();

// A picture from the bytes of a file, or a null picture when they are none the platform reads. With
// whiteShowsThrough (the logo) white pixels become transparent.
QImage readPicture(QIODevice& source, bool whiteShowsThrough);

const QImage* SymboleAcht();
const QImage* SymboleBreiteNiere();
const QImage* SymboleNiere();
const QImage* SymboleKugel();
const QImage* SymboleHyperniere();
const QImage* Orchester();
const QImage* Velmorlogo();

// The accessor of each pattern symbol, in the order of kSymbolFiles.
inline constexpr std::array<const QImage* (*)(), 5> kPatternSymbols = {SymboleKugel, SymboleBreiteNiere, SymboleNiere,
                                                                       SymboleHyperniere, SymboleAcht};

} // namespace pictures

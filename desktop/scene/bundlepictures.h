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

// The orchestra with its sections named in English, for the English program; beside the seven, and
// the German orchestra stands in where it is missing.
inline constexpr const char* kOrchestraFileEnglish = "Orchester-en";

// Each picture is also drawn with twice the pixels each way, for screens with a pixel ratio of 2, in
// a file of its name with "@2x" added ("Orchester@2x"), as Qt names such pictures.
inline constexpr const char* kTwiceSuffix = "@2x";
inline QString twiceName(const char* file)
{
    return QString::fromUtf8(file) + QLatin1String(kTwiceSuffix);
}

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
const QImage* OrchesterEnglish();
const QImage* Velmorlogo();

// What to draw of a picture on a device with the given pixel ratio: above 1, the same picture drawn
// with twice the pixels (its "@2x" file, at a pixel ratio of 2), read on the first such call and
// kept; otherwise, or when that file is missing, unreadable or not exactly twice the size of the
// picture, the picture itself, which the painter then scales. A picture that no accessor gave is
// returned as it is, nullptr too. A ratio of 1 reads nothing more.
const QImage* forPixelRatio(const QImage* picture, qreal ratio);

// The accessor of each pattern symbol, in the order of kSymbolFiles.
inline constexpr std::array<const QImage* (*)(), 5> kPatternSymbols = {SymboleKugel, SymboleBreiteNiere, SymboleNiere,
                                                                       SymboleHyperniere, SymboleAcht};

} // namespace pictures

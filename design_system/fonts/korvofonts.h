#pragma once

#include <QFuture>
#include <QString>
#include <QStringList>

namespace korvo::ds {

// Families of the Inter faces the design system ships. Qt 6.4 cannot switch
// OpenType features, so the faces that need them are derived at build time
// with the features baked into their default glyphs:
//   kInterTextFamily     plain Inter, weights 400, 500, 600 and 700;
//   kInterTabularFamily  tabular figures ("tnum"), weights 400, 500 and 600;
//   kInterMonoFamily     "tnum", slashed zero ("zero") and "cv05", weight 500;
//   kInterDisplayFamily  the display optical size of Inter with "tnum", weight 500.
inline constexpr char16_t kInterTextFamily[] = u"Inter Korvo";
inline constexpr char16_t kInterTabularFamily[] = u"Inter Korvo Tabular";
inline constexpr char16_t kInterMonoFamily[] = u"Inter Korvo Mono";
inline constexpr char16_t kInterDisplayFamily[] = u"Inter Korvo Display";

// Optical size from which a style takes the display face.
inline constexpr double kInterDisplayOpticalSize = 32;

// The family that draws a style with these OpenType features (and "opsz"
// variation, 0 for none) in the bundled Inter faces.
[[nodiscard]] QString interFamilyFor(const QStringList &features, double opticalSize = 0);

// Resource paths of every bundled font file (Inter faces and the icon font).
[[nodiscard]] QStringList bundledFontFiles();

// Adds the bundled fonts to the application's font database and points the
// type scale's family at them. Call once after the QGuiApplication exists
// (the app and the gallery do); later calls do nothing. False when a font
// could not be loaded. After startDesignSystemFontRegistration(), waits for
// the fonts it adds.
bool registerDesignSystemFonts();

// Starts adding the bundled fonts on a thread of their own, for a program
// with other work to do before its first text: reading the ten files and,
// first, the system's font configuration takes tens of milliseconds. Call
// on the GUI thread after the QGuiApplication exists, and
// registerDesignSystemFonts() before any text is laid out or any family
// resolved. The future finishes once the files are added, so that the GUI
// thread can wait for them without blocking (co_await). Does nothing (and
// the future is finished) once the fonts are registered or being registered.
QFuture<void> startDesignSystemFontRegistration();

} // namespace korvo::ds

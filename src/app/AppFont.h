#pragma once

#include <QFont>
#include <QString>

// The fonts every view asks for: IBM Plex Sans for prose, IBM Plex Mono for labels, buttons, code-like
// values and figures. Sizes are in logical pixels. A face that is not registered falls back to the
// system font of the same size and weight.
namespace AppFont {

inline const QString sansFamily = QStringLiteral("IBMPlexSans");
inline const QString monoFamily = QStringLiteral("IBMPlexMono");

// The PostScript name of the face for a family ("IBMPlexSans" or "IBMPlexMono") and weight: bold and
// heavier give "-Bold", semibold "-SmBld", medium "-Medm", anything lighter the regular face.
// Registers the fonts first when that has not happened yet.
QString postScriptName(const QString &family, QFont::Weight weight);

QFont sans(qreal size, QFont::Weight weight = QFont::Normal);
QFont mono(qreal size, QFont::Weight weight = QFont::Normal);

// The desktop's own fonts, for the views that are set in the system font rather than the application's faces:
// its general font, and its fixed-pitch one for code and console text.
QFont system(qreal size, QFont::Weight weight = QFont::Normal);
QFont systemMono(qreal size, QFont::Weight weight = QFont::Normal);

// The font of the composer's text editor: bold, semibold and medium keep their face; every other weight
// (heavier ones included) uses the regular face. Falls back to the system font at the weight asked for.
QFont sansNSFont(qreal size, QFont::Weight weight);

} // namespace AppFont

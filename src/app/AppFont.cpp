/*
 * Builds fonts in two steps: postScriptName turns a family and weight into the name of a face, and
 * fontNamed looks that name up among the registered faces or falls back to a system font. The two
 * system variants pass an empty name instead of a family's.
 */
#include "app/AppFont.h"

#include "app/AppFonts.h"

#include <QFontDatabase>

namespace {
// The registered face of that PostScript name, or the system font (general or fixed-pitch) when the
// face is not available; both at the given size and weight.
QFont fontNamed(const QString &postScriptName, qreal size, QFont::Weight weight, QFontDatabase::SystemFont fallback)
{
    QFont font;
    if (const auto face = AppFonts::registeredFace(postScriptName)) {
        font = QFont(face->family);
        // Takes the weight of the registered face, not the requested one, so that the font
        // describes the face that was found.
        font.setWeight(face->weight);
    } else {
        font = QFontDatabase::systemFont(fallback);
        font.setWeight(weight);
    }
    // A pixel size must be above 0, so 0.3 becomes 1.
    font.setPixelSize(qMax(1, qRound(size)));
    return font;
}
} // namespace

QString AppFont::postScriptName(const QString &family, QFont::Weight weight)
{
    // Registration comes before the lookup in fontNamed, which needs the faces to be there.
    AppFonts::registerIfNeeded();
    switch (weight) {
    case QFont::Bold:
    case QFont::ExtraBold:
    case QFont::Black:
        return family + "-Bold";
    case QFont::DemiBold:
        return family + "-SmBld";
    case QFont::Medium:
        return family + "-Medm";
    default:
        return family;
    }
}

QFont AppFont::sans(qreal size, QFont::Weight weight)
{
    return fontNamed(postScriptName(sansFamily, weight), size, weight, QFontDatabase::GeneralFont);
}

QFont AppFont::mono(qreal size, QFont::Weight weight)
{
    return fontNamed(postScriptName(monoFamily, weight), size, weight, QFontDatabase::FixedFont);
}

QFont AppFont::system(qreal size, QFont::Weight weight)
{
    return fontNamed(QString(), size, weight, QFontDatabase::GeneralFont);
}

QFont AppFont::systemMono(qreal size, QFont::Weight weight)
{
    return fontNamed(QString(), size, weight, QFontDatabase::FixedFont);
}

QFont AppFont::sansNSFont(qreal size, QFont::Weight weight)
{
    // Unlike sans, ExtraBold and Black ask for the plain face here, not the "-Bold" one. The
    // fallback still gets the requested weight.
    const bool keepsFace = weight == QFont::Bold || weight == QFont::DemiBold || weight == QFont::Medium;
    return fontNamed(postScriptName(sansFamily, keepsFace ? weight : QFont::Normal), size, weight,
                     QFontDatabase::GeneralFont);
}

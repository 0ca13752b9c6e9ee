#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <optional>

// The IBM Plex faces shipped inside the application, registered for this process only.
namespace AppFonts {

struct FontFile {
    QString file;           // name without the ".ttf" extension
    QString postScriptName; // name of the face inside the file
    QFont::Weight weight;   // weight of that face
};

// The eight faces, mono first, each family from regular to bold.
const QList<FontFile> &files();

// Where the faces are read from: the fonts folder of the resource bundle.
QString resourceFolder();

// The first call registers, for this process only, every face of `files()` found in `folder`; later
// calls return at once. A missing file is skipped silently; a file that cannot be read or is not a usable
// font writes the line "AppFonts: failed to register <file>: <reason>" to standard output.
void registerIfNeeded(const QString &folder = resourceFolder());

// The registered family name and weight that select the face with this PostScript name, when it was
// registered in this process.
struct RegisteredFace {
    QString family;
    QFont::Weight weight;
};
std::optional<RegisteredFace> registeredFace(const QString &postScriptName);

} // namespace AppFonts

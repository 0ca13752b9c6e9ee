#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <QTextStream>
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

// Where the faces are read from: the fonts folder of the compiled-in resources.
QString resourceFolder();

// Registers the faces of `files()` once per process from `resourceFolder()`; later calls return at once.
void registerIfNeeded();

// Registers every face of `files()` found in `folder`. A missing file is skipped silently; a file that
// cannot be read or is not a usable font writes "AppFonts: failed to register <file>: <reason>" to `log`.
void registerFrom(const QString &folder, QTextStream &log);

// The registered family name and weight that select the face with this PostScript name, when it was
// registered in this process.
struct RegisteredFace {
    QString family;
    QFont::Weight weight;
};
std::optional<RegisteredFace> registeredFace(const QString &postScriptName);

} // namespace AppFonts

/*
 * Loads the font files into Qt's font database once per process and remembers, by PostScript name,
 * which family and weight select each face. The registration loop walks the table of files, and
 * registerFile fills the map that registeredFace later reads. A lookup made before registration,
 * or for a face whose file was absent or failed, therefore finds nothing.
 */
#include "app/AppFonts.h"

#include "core/ResourceBundle.h"

#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QTextStream>

namespace {
QHash<QString, AppFonts::RegisteredFace> &registeredFaces()
{
    static QHash<QString, AppFonts::RegisteredFace> faces;
    return faces;
}

// Why a font file could not be registered; empty when it was.
QString registerFile(const QString &path, const AppFonts::FontFile &font)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    const int id = QFontDatabase::addApplicationFontFromData(file.readAll());
    // A failed load gives the id -1, for which Qt returns an empty family list, so both results
    // can be tested together.
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (id < 0 || families.isEmpty())
        return QStringLiteral("the file is not a font that can be loaded");
    // The family is the one Qt reports for the loaded data, while the weight comes from the table.
    // The key "IBMPlexSans-SmBld", for example, leads to that reported family with DemiBold.
    registeredFaces().insert(font.postScriptName, {families.first(), font.weight});
    return {};
}
} // namespace

const QList<AppFonts::FontFile> &AppFonts::files()
{
    static const QList<FontFile> table{
        {"IBMPlexMono-Regular", "IBMPlexMono", QFont::Normal},
        {"IBMPlexMono-Medium", "IBMPlexMono-Medm", QFont::Medium},
        {"IBMPlexMono-SemiBold", "IBMPlexMono-SmBld", QFont::DemiBold},
        {"IBMPlexMono-Bold", "IBMPlexMono-Bold", QFont::Bold},
        {"IBMPlexSans-Regular", "IBMPlexSans", QFont::Normal},
        {"IBMPlexSans-Medium", "IBMPlexSans-Medm", QFont::Medium},
        {"IBMPlexSans-SemiBold", "IBMPlexSans-SmBld", QFont::DemiBold},
        {"IBMPlexSans-Bold", "IBMPlexSans-Bold", QFont::Bold},
    };
    return table;
}

QString AppFonts::resourceFolder()
{
    return ResourceBundle::path(QStringLiteral("fonts"));
}

void AppFonts::registerIfNeeded(const QString &folder)
{
    static bool isRegistered = false;
    if (isRegistered)
        return;
    // Set before the loop, so neither a failed file nor a later call with another folder starts a
    // second attempt.
    isRegistered = true;
    QTextStream out(stdout);
    for (const FontFile &font : files()) {
        const QString path = folder + '/' + font.file + ".ttf";
        if (!QFile::exists(path))
            continue;
        const QString failure = registerFile(path, font);
        if (!failure.isEmpty())
            out << "AppFonts: failed to register " << font.file << ": " << failure << Qt::endl;
    }
}

std::optional<AppFonts::RegisteredFace> AppFonts::registeredFace(const QString &postScriptName)
{
    const auto found = registeredFaces().constFind(postScriptName);
    if (found == registeredFaces().constEnd())
        return std::nullopt;
    return *found;
}

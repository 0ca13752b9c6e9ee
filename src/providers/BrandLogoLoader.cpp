/*
 * Looks a logo up by trying the files of that name in one folder, and remembers the decoded image
 * by name. candidatePaths() sets the order for both image() and filePath(), so a change there
 * affects both.
 */
#include "providers/BrandLogoLoader.h"

#include "providers/FileNames.h"

#include <QDir>
#include <QFileInfo>

BrandLogoLoader &BrandLogoLoader::shared()
{
    // Never deleted, so the returned reference stays valid until the process ends.
    static auto *loader = new BrandLogoLoader(QStringLiteral(":/resources/logos"));
    return *loader;
}

BrandLogoLoader::BrandLogoLoader(const QString &folder) : m_folder(folder) {}

QStringList BrandLogoLoader::candidatePaths(const QString &name) const
{
    if (!FileNames::isSingleComponent(name))
        return {};
    const QDir folder(m_folder);
    QStringList paths;
    for (const char *extension : {".svg", ".png"}) {
        const QString path = folder.filePath(name + QLatin1String(extension));
        if (QFileInfo::exists(path))
            paths.append(path);
    }
    // The pattern also matches the SVG and PNG found above, hence the duplicate test. With x.png
    // and x.webp the result is x.png, then x.webp.
    for (const QString &other : folder.entryList({name + QStringLiteral(".*")}, QDir::Files, QDir::Name))
        if (!paths.contains(folder.filePath(other)))
            paths.append(folder.filePath(other));
    return paths;
}

QString BrandLogoLoader::filePath(const QString &name) const
{
    const QStringList paths = candidatePaths(name);
    return paths.isEmpty() ? QString() : paths.first();
}

QImage BrandLogoLoader::image(const QString &name)
{
    if (const auto cached = m_cache.constFind(name); cached != m_cache.constEnd())
        return *cached;
    for (const QString &path : candidatePaths(name)) {
        const QImage loaded(path);
        // A file that exists but cannot be decoded is passed over for the next candidate.
        if (!loaded.isNull()) {
            m_cache.insert(name, loaded);
            return loaded;
        }
    }
    return {};
}

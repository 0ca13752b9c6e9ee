/*
 * Builds file paths and URLs for the compiled-in resources, both starting from root().
 */
#include "core/ResourceBundle.h"

#include <QFileInfo>
#include <QtGlobal>

QString ResourceBundle::root()
{
    // The check runs once, at the first call; later calls return the stored folder.
    static const QString root = [] {
        const QString folder = QStringLiteral(":/resources");
        if (!QFileInfo(folder).isDir())
            qFatal("unable to find bundle named Ovri-desktop_Ovri-desktop");
        return folder;
    }();
    return root;
}

QString ResourceBundle::path(const QString &relativePath)
{
    return root() + QLatin1Char('/') + relativePath;
}

QUrl ResourceBundle::url(const QString &relativePath)
{
    return QUrl(QLatin1String("qrc") + path(relativePath));
}

#pragma once

#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// Where a save dialog starts and what its answer names, for SaveFileDialog.
class SaveLocation : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // `folder` when it exists, else the home folder.
    Q_INVOKABLE static QUrl existingFolder(const QUrl &folder);
    // `suggested` (a file address) when its folder exists, else the same name in the home folder.
    Q_INVOKABLE static QUrl startingFile(const QUrl &suggested);
    Q_INVOKABLE static QUrl folderOf(const QUrl &file);
    Q_INVOKABLE static QString localPath(const QUrl &file) { return file.toLocalFile(); }
    // The local file a save dialog's answer names. Qt's own dialog puts the name field's text after the
    // folder it shows, so a full path typed there arrives behind that folder's path and is taken back out;
    // a name without a suffix gets `defaultSuffix`.
    Q_INVOKABLE static QUrl chosenFile(const QUrl &selected, const QString &defaultSuffix);
    Q_INVOKABLE static bool exists(const QUrl &file);
};

inline QUrl SaveLocation::existingFolder(const QUrl &folder)
{
    const QString path = folder.toLocalFile();
    return QUrl::fromLocalFile(!path.isEmpty() && QFileInfo(path).isDir() ? path : QDir::homePath());
}

inline QUrl SaveLocation::startingFile(const QUrl &suggested)
{
    const QString name = QFileInfo(suggested.toLocalFile()).fileName();
    return QUrl::fromLocalFile(existingFolder(folderOf(suggested)).toLocalFile() + QLatin1Char('/') + name);
}

inline QUrl SaveLocation::folderOf(const QUrl &file)
{
    return file.isEmpty() ? QUrl() : QUrl::fromLocalFile(QFileInfo(file.toLocalFile()).absolutePath());
}

inline QUrl SaveLocation::chosenFile(const QUrl &selected, const QString &defaultSuffix)
{
    QString path = selected.isLocalFile() ? selected.toLocalFile() : selected.path();
    const qsizetype typedRoot = path.lastIndexOf(QLatin1String("//"));
    if (typedRoot >= 0)
        path = path.mid(typedRoot + 1);
    path = QDir::cleanPath(path);
    if (!defaultSuffix.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + defaultSuffix;
    return QUrl::fromLocalFile(path);
}

inline bool SaveLocation::exists(const QUrl &file)
{
    return QFileInfo::exists(file.toLocalFile());
}

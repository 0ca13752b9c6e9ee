#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// A private home folder for the life of a test: HOME points at it, and the user's data and settings folders
// (with the Trash, desktop entries and default applications) lie inside it; the previous values come back.
struct TemporaryHome {
    QTemporaryDir dir;
    QString path = QDir(dir.path()).canonicalPath();
    QList<std::pair<const char *, QByteArray>> previous;

    TemporaryHome() : TemporaryHome(QDir::tempPath() + "/ovri-home-XXXXXX") {}
    // A home folder made from `pattern` (a QTemporaryDir template), e.g. on another file system.
    explicit TemporaryHome(const QString &pattern) : dir(pattern)
    {
        for (const auto &[name, folder] : {std::pair{"HOME", ""}, {"XDG_DATA_HOME", "/.local/share"},
                                           {"XDG_CONFIG_HOME", "/.config"}}) {
            previous.append({name, qgetenv(name)});
            qputenv(name, (path + folder).toUtf8()); // made when something is first written there
        }
    }
    ~TemporaryHome()
    {
        for (const auto &[name, value] : previous)
            qputenv(name, value);
    }

    // Writes `size` bytes (or `content`) to the file `name` inside the home folder, making its folders.
    void write(const QString &name, qint64 size = 0) const { write(name, QByteArray(size, 'x')); }
    void write(const QString &name, const QByteArray &content) const
    {
        QDir(path).mkpath(QFileInfo(path + '/' + name).path());
        QFile file(path + '/' + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
};

#pragma once
// Update archives made the way a release is: the application folder zipped by Debian's zip, or hostile
// archives written entry by entry by python3's zipfile, signed with an Ed25519 key by openssl (over the
// archive's SHA-512 digest) and the signature put into the archive's comment.

#include "update/ArchiveSignature.h"
#include "update/SelfUpdateInstaller.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QTest>
#include <QtEndian>

namespace UpdateArchives {

// Runs a tool of the test to its end; a tool that fails stops the test program (the setup is broken).
inline QByteArray runTool(const QString &program, const QStringList &arguments, const QString &folder = {})
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    if (!process.waitForFinished(120'000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        qFatal("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
    return process.readAllStandardOutput();
}

inline void writeFile(const QString &path, const QByteArray &content, QFile::Permissions permissions = {})
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
    file.close();
    if (permissions)
        file.setPermissions(permissions);
}

constexpr QFile::Permissions executable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                          | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;

inline QByteArray infoFile(const QString &version, const QString &applicationId = SelfUpdateInstaller::applicationId)
{
    return QJsonDocument(QJsonObject{{"applicationId", applicationId}, {"version", version}}).toJson();
}

// The program of a test application: a script that writes `version` into `marker` when started.
inline QByteArray programScript(const QString &version, const QString &marker)
{
    return QStringLiteral("#!/bin/sh\necho %1 > '%2'\n").arg(version, marker).toUtf8();
}

// An application folder of `version` whose program writes the version into `marker`, with a library and a
// link to it.
inline void makeAppFolder(const QString &folder, const QString &version, const QString &marker)
{
    writeFile(folder + "/app-info.json", infoFile(version));
    writeFile(folder + "/ovri", programScript(version, marker), executable);
    writeFile(folder + "/lib/libsample.so.1", version.toUtf8());
    QFile::link("libsample.so.1", folder + "/lib/libsample.so");
}

// An Ed25519 key pair made by openssl: the private key's file and the public half's 32 raw bytes.
struct SigningKey {
    QString privateKeyFile;
    QByteArray publicKey;

    static SigningKey make(const QString &file)
    {
        runTool("openssl", {"genpkey", "-algorithm", "ed25519", "-out", file});
        return {file, runTool("openssl", {"pkey", "-in", file, "-pubout", "-outform", "DER"}).right(32)};
    }
};

// Signs the archive in place, as a release is signed: openssl's signature over the SHA-512 digest of the
// archive with an empty comment goes into the comment.
inline void sign(const QString &archive, const SigningKey &key)
{
    const QString digest = archive + ".sha512";
    runTool("openssl", {"dgst", "-sha512", "-binary", "-out", digest, archive});
    const QByteArray signature =
        runTool("openssl", {"pkeyutl", "-sign", "-rawin", "-inkey", key.privateKeyFile, "-in", digest});
    QFile::remove(digest);
    QFile file(archive);
    if (!file.open(QIODevice::ReadWrite) || !file.seek(file.size() - 2))
        qFatal("cannot sign %s", qPrintable(archive));
    const QByteArray comment = ArchiveSignature::comment(signature);
    QByteArray length(2, '\0');
    qToLittleEndian(quint16(comment.size()), length.data());
    file.write(length + comment);
}

// `folder`'s last component and everything in it, zipped by Debian's zip into `archive` (links as links).
inline void zipFolder(const QString &folder, const QString &archive)
{
    const QFileInfo info(folder);
    runTool("zip", {"-q", "-r", "-y", archive, info.fileName()}, info.path());
}

// One entry of a hand-made archive: its name, its Unix mode (type and permission bits) and its content (a
// link's target for a link).
struct Entry {
    QString name;
    int mode = 0100644;
    QByteArray content;
};

// Writes `entries` into `archive` in this order with python3's zipfile.
inline void zipEntries(const QList<Entry> &entries, const QString &archive)
{
    QJsonArray list;
    for (const Entry &entry : entries)
        list.append(QJsonObject{{"name", entry.name}, {"mode", entry.mode}, {"content", QString::fromUtf8(entry.content)}});
    const char *script = "import json, sys, zipfile\n"
                         "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as archive:\n"
                         "    for entry in json.loads(sys.argv[2]):\n"
                         "        info = zipfile.ZipInfo(entry['name'])\n"
                         "        info.create_system = 3\n"
                         "        info.external_attr = entry['mode'] << 16\n"
                         "        archive.writestr(info, entry['content'])\n";
    runTool("python3", {"-c", script, archive, QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact))});
}

// The entries of a whole application folder named "Ovri" whose program writes `version` into `marker`.
inline QList<Entry> appEntries(const QString &version, const QString &marker)
{
    return {{"Ovri/", 040755, {}},
            {"Ovri/app-info.json", 0100644, infoFile(version)},
            {"Ovri/ovri", 0100755, programScript(version, marker)}};
}

// Everything below `folder`, each path with its content (a link's target, from the link's folder) and
// permissions, to tell whether anything changed.
inline QMap<QString, QString> snapshot(const QString &folder)
{
    QMap<QString, QString> items;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo item(it.next());
        QString state = QString::number(int(item.permissions()), 16);
        if (item.isSymLink()) {
            state += " -> " + item.dir().relativeFilePath(item.symLinkTarget());
        } else if (item.isFile()) {
            QFile file(item.filePath());
            file.open(QIODevice::ReadOnly);
            state += " " + QString::fromUtf8(file.readAll());
        }
        items.insert(QDir(folder).relativeFilePath(item.filePath()), state);
    }
    return items;
}

} // namespace UpdateArchives

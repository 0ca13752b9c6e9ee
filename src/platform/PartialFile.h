#pragma once

#include <QFile>
#include <QMetaObject>
#include <QString>
#include <memory>

// A file that is being written and is worth nothing until it is whole, such as a download under way. It is
// made anew (never one that is there) and locked for as long as this object holds it; the object removes it
// when it goes or when the program quits, whichever comes first, unless it was kept. A program that is killed
// cannot remove its files, but its locks go with it: a later start tells the files such a program left behind
// from those still being written by the locks nobody holds.
class PartialFile {
public:
    // Makes the file `path`, open for writing; nothing with `error` set when it cannot be made.
    static std::unique_ptr<PartialFile> create(const QString &path, QString &error);

    ~PartialFile(); // removes the file
    PartialFile(const PartialFile &) = delete;
    PartialFile &operator=(const PartialFile &) = delete;

    // Open for writing for as long as this object lives; closing it would give up the lock.
    QFile &file() { return m_file; }
    QString path() const { return m_file.fileName(); }
    // Removes the file now, while its writer may still hold this object.
    void discard();
    // The whole file takes the name `destination` (replacing any file of that name) and is no longer removed;
    // false with `error` set when it cannot be renamed, and the file is then still this object's.
    bool keepAs(const QString &destination, QString &error);

    // Removes the files of `folder` whose names match `pattern` (wildcards as QDir takes them) that no
    // process holds: what partial files a killed program left behind.
    static void removeAbandoned(const QString &folder, const QString &pattern);

private:
    PartialFile() = default;

    void release();

    QFile m_file;
    QMetaObject::Connection m_quitting;
};

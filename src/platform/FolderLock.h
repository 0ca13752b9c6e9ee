#pragma once

#include <QString>

// Marks a folder as in use by this process, for as long as the object lives. The mark is an advisory lock
// on the file "instance.lock" inside the folder, so it belongs to the folder itself, whatever path a launch
// names it by (a trailing slash, a link, another base folder in its environment). The file also holds a
// line saying where the holder can be reached, for a later launch to ask it to come forward.
// A lock needs no write access: a lock file this user may only read is locked as it is, and in a folder
// where no lock file can be made the folder itself is locked; such a lock says nowhere where its holder is.
class FolderLock {
public:
    enum class Outcome {
        Held,          // this process holds the lock
        HeldElsewhere, // another process does
        Failed,        // the lock file could not be opened or locked (the error says why and what to do)
    };

    explicit FolderLock(QString folder);
    ~FolderLock(); // lets go of the lock
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    // Tries once, without waiting.
    Outcome tryLock(QString &error);
    // Lets go, so another process may take it.
    void unlock();

    // The holder's address as it wrote it; empty while it has written none (or when this process holds it).
    QString holderAddress() const;
    // Writes this process's address for later launches; false when it could not be written. A lock held
    // without write access has nowhere to write it: nothing is written, and that is no failure.
    bool publishAddress(const QString &address);

    QString path() const { return m_path; }

private:
    // Opens what is locked: the lock file, read and write (made when absent) or else read only, or else the
    // folder. -1 with `error` set when none of them can be opened.
    int openLockTarget(QString &error);

    const QString m_folder;
    const QString m_path;
    int m_descriptor = -1;
    bool m_writable = false; // the descriptor is the lock file, open for writing
    bool m_held = false;
};

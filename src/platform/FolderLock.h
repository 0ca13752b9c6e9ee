#pragma once

#include <QString>

// Marks a folder as in use by this process, for as long as the object lives. The mark is an advisory lock
// on the file "instance.lock" inside the folder, so it belongs to the folder itself, whatever path a launch
// names it by (a trailing slash, a link, another base folder in its environment). The file also holds a
// line saying where the holder can be reached, for a later launch to ask it to come forward.
class FolderLock {
public:
    enum class Outcome {
        Held,          // this process holds the lock
        HeldElsewhere, // another process does
        Failed,        // the lock file could not be opened or locked (the error says why)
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
    // Writes this process's address for later launches; false when it could not be written.
    bool publishAddress(const QString &address);

    QString path() const { return m_path; }

private:
    const QString m_path;
    int m_descriptor = -1;
    bool m_held = false;
};

#pragma once

#include <QString>

// Write-back errors on demand: while one lives, the next `count` fsync() calls of this process on the file
// at `path` fail with "Input/output error", as they do when the disk could not take the data; every other
// fsync() reaches the system. A test executable that uses it has its own fsync() standing in for the
// system's, so the code under test is the shipped code. One at a time.
class FailingFsync {
public:
    FailingFsync(const QString &path, int count);
    ~FailingFsync();
    FailingFsync(const FailingFsync &) = delete;
    FailingFsync &operator=(const FailingFsync &) = delete;

    // How many of the failures are still to come.
    int left() const;
};

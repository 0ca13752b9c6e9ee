#pragma once

#include <QString>

// Hands addresses, files, folders and applications to the desktop, which opens them with the applications
// the user chose (the freedesktop associations and desktop entries). Each call waits until the desktop has
// answered, so call it off the interface thread.
namespace DesktopOpener {

struct Outcome {
    bool succeeded = false;
    QString message; // what the desktop said about a failure
};

// Opens an address, or a file or folder given by its absolute path, with its default application.
Outcome open(const QString &target);

// Starts the application of the desktop entry file `entryFile`.
Outcome launch(const QString &entryFile);

} // namespace DesktopOpener

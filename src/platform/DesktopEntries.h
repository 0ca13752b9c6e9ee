#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// An application as the desktop lists it: one desktop entry file.
struct DesktopEntry {
    QString file;        // the entry file itself
    QString name;        // the name the desktop shows
    QStringList command; // how it starts: the program, found on the search path, and its fixed arguments
};

// The desktop's application entries: $XDG_DATA_HOME/applications first, then the applications folders of
// $XDG_DATA_DIRS. An entry of an earlier folder hides every later one with the same id.
namespace DesktopEntries {

// The application called `name`, ignoring case: by its shown name first, then by its entry's id (the file
// name without ".desktop"), then by its program's file name. Hidden entries and entries that are not
// applications are skipped. None when nothing is called that.
std::optional<DesktopEntry> findApplication(const QString &name);

// The arguments of an entry's Exec value: split at spaces, double-quoted arguments unquoted, field codes
// such as %f and %U left out, "%%" read as "%".
QStringList commandOf(const QString &exec);

} // namespace DesktopEntries

#pragma once

#include <QString>

// The folder for temporary files: the one TMPDIR names when this user can make files in it, else /tmp, as
// other programs do. Everything of ours that builds paths in the temporary folder starts from here, so that an
// unusable TMPDIR never puts a folder at the root of the file system.
namespace TempLocation {

// The folder, without a trailing slash. When TMPDIR is set but unusable, says once on the console why it is
// not used.
QString path();

// Points TMPDIR at /tmp when it names an unusable folder, for this process and the programs it starts, so
// that temporary files made by libraries and child programs land where ours do. Called once at start.
void settle();

} // namespace TempLocation

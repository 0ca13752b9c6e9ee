#pragma once

#include <QString>
#include <optional>

// The program that a run's error output says could not be found: the interpreter's launcher (env), bash, dash
// and zsh each say so in their own words when a command is not installed. The last such line counts, as a run
// that ends with exit code 127 ends on it. Messages in other languages are not recognised.
namespace MissingProgram {

std::optional<QString> namedIn(const QString &errorOutput);

} // namespace MissingProgram

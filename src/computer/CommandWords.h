#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The programs a shell command line starts, read the way the shell reads it, well enough to name them:
// the first word of each command (after ;, &, |, newlines, parentheses, braces, $( and backquotes), past
// variable assignments, keywords such as `if`, `!` or `coproc`, and wrappers such as `exec`, `env`, `nice`,
// `timeout`, `xargs`, `stdbuf`, `ionice` or `repeat` with their options and the values those take; zsh's
// "=name" names its program; find runs the programs after `-exec`. Quotes and backslashes are taken out of
// each word; text in single quotes and the body of a here-document are never a command, except for the
// substitutions that run inside a here-document whose delimiter is unquoted, and except for text that runs
// as command lines of its own: given to a shell (after `-c`, as a here-document or here-string, or piped
// into one that reads its input: the arguments of the command that feeds it), to `eval`, to `trap`, as the
// value of `env -S` or `script -c`. In arithmetic (`$((…))`, `((…))`) "<<" is a shift, never a
// here-document. Not a full parser: a line built to hide a program can pass unseen.
namespace CommandWords {

// Nothing when text inside the line runs command lines nested deeper than are read; the time taken grows
// with the line's length only.
std::optional<QStringList> of(const QString &commandLine);

} // namespace CommandWords

#pragma once

#include <QString>
#include <QStringList>

// The programs a shell command line starts, read the way the shell reads it, well enough to name them:
// the first word of each command (after ;, &, |, newlines, parentheses, braces, $( and backquotes), past
// variable assignments, keywords such as `if` or `!`, and wrappers such as `exec`, `command`, `env`,
// `nohup`, `nice` or `time` with their options. Quotes and backslashes are taken out of each word; text in
// single quotes and the body of a here-document are never a command, except for the substitutions that run
// inside a here-document whose delimiter is unquoted, and except for text given to a shell to run (after
// `-c`, as a here-document or here-string) or to `eval`, which is read as command lines of their own. In
// arithmetic (`$((…))`, `((…))`) "<<" is a shift, never a here-document. Not a full parser: a line built to
// hide a program can pass unseen.
namespace CommandWords {

QStringList of(const QString &commandLine);

} // namespace CommandWords

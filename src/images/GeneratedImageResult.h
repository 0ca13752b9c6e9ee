#pragma once

#include <QByteArray>
#include <QString>

// One picture made by an image back end: its bytes exactly as received, and a file name to keep it under.
struct GeneratedImageResult {
    QByteArray data;
    QString fileName;
};

// The prefix made safe for a file name, "-", the current time in whole seconds since 1970 (UTC), and
// ".png". Only letters, digits, ".", "_" and "-" of the prefix stay (any other character becomes "-"),
// leading dots go, and at most 80 characters are kept, so a model id such as "vendor/model" gives one
// plain file name; an empty result becomes "image".
QString timestampedFileName(const QString &prefix);

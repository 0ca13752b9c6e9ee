#pragma once

// A file of exported chats: one JSON array of conversations (or the one conversation a chat's share sheet
// saves), indented, keys in ascending order, dates as ISO 8601 text. Everything here is plain work for a
// worker thread; `progress` hears how far it got, from 0 to 1.

#include "core/Conversation.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <variant>

namespace ChatsFile {

// A larger file is refused before it is read.
inline constexpr qint64 importLimitBytes = 256LL * 1024 * 1024;

using Progress = std::function<void(double)>;

QByteArray encode(const Conversation &chat);
QByteArray encode(const QList<Conversation> &chats, const Progress &progress = {});

// The chats of a file, each exactly as the store reads it back after saving it, and one reason for each
// chat the store could not keep (which chat and which field).
struct Decoded {
    QList<Conversation> chats;
    QStringList refused;
};

// Nothing when the data is neither a JSON array nor one JSON object.
std::optional<Decoded> decode(QByteArray data, const Progress &progress = {});

// The file at `path` read and decoded, or the reason it cannot be imported as a whole.
std::variant<Decoded, QString> read(const QString &path, const Progress &progress = {});

// Writes the chats to `path` atomically; the error text on failure.
std::optional<QString> write(const QString &path, const QList<Conversation> &chats, const Progress &progress = {});

// What an import did, for the page that started it to tell the user.
struct ImportResult {
    int added = 0;                // chats that were new to the store
    QStringList refused;          // one line for each chat of the file that was not imported
    std::optional<QString> error; // the file as a whole could not be imported
};

} // namespace ChatsFile

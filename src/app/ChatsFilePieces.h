#pragma once

#include "app/ChatsFile.h"

#include <QFuture>
#include <deque>

// The text of a file of exported chats, exactly as Qt's indented form of the whole array, made in pieces:
// the chats a few at a time, each chat encoded on a worker thread of its own, while the pieces before are
// written. `progress` hears of every chat encoded, from any thread but one at a time and in order.
class ChatsFilePieces {
public:
    ChatsFilePieces(QList<Conversation> chats, ChatsFile::Progress progress);
    ~ChatsFilePieces(); // waits for the chats still being encoded
    ChatsFilePieces(const ChatsFilePieces &) = delete;
    ChatsFilePieces &operator=(const ChatsFilePieces &) = delete;

    // The next piece of the text; nothing after the last.
    std::optional<QByteArray> next();

private:
    void encodeNextWindow();

    const QList<Conversation> m_chats;
    qsizetype m_nextWindow = 0; // the first chat not yet handed to the workers
    std::deque<QFuture<QByteArray>> m_encoding;
    bool m_opened = false;
    bool m_closed = false;

    struct Counter;
    std::shared_ptr<Counter> m_encoded;
};

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// The text of a message. Most of a long session's memory is the text of its chats, so a chat the user is
// not reading keeps its messages' text compressed (a reply takes about a third of its plain size); reading
// such a text decompresses a copy, at gigabytes a second.
class MessageText {
public:
    MessageText() = default;
    MessageText(QString text) : m_text(std::move(text)) {}
    MessageText(const char *text) : m_text(QString::fromUtf8(text)) {}

    QString text() const;
    // A compressed text's UTF-8, decompressed into `buffer`, which is grown to fit and never shrunk: a
    // reader of many texts reads them all without a string for each.
    QByteArrayView compressedUtf8(QByteArray &buffer) const;
    bool isEmpty() const { return m_text.isEmpty() && m_compressed.isEmpty(); }
    bool isCompressed() const { return !m_compressed.isEmpty(); }
    // Adds to the end, where the text is kept as it is: a streamed reply grows in place.
    void append(QStringView more);

    // The same text, compressed when that saves memory; as it is otherwise (a short text, or one that holds
    // half a surrogate pair, which UTF-8 cannot carry).
    MessageText compressed() const;
    // The same text kept as it is, for reading often.
    MessageText plain() const;

    friend bool operator==(const MessageText &a, const MessageText &b);

private:
    QString m_text;
    QByteArray m_compressed; // the text's length in UTF-8 (4 bytes), then the UTF-8 as an LZ4 block; empty when kept as it is
};

#include "app/ChatsFile.h"

#include "platform/AtomicFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace ChatsFile {
namespace {

constexpr qint64 readChunkBytes = 8 * 1024 * 1024;
// Shares of the whole that reading the file and encoding the chats take, measured on large files.
constexpr double readShare = 0.2;
constexpr double encodeShare = 0.6;
// Within decoding, the share of parsing the JSON text (which tells nothing while it runs).
constexpr double parseShare = 0.5;

void report(const Progress &progress, double fraction)
{
    if (progress)
        progress(fraction);
}

// `progress` told about one stretch, from `from` to `to`, of the whole.
Progress stretch(const Progress &progress, double from, double to)
{
    if (!progress)
        return {};
    return [progress, from, to](double fraction) { progress(from + (to - from) * fraction); };
}

QByteArray indented(const QJsonValue &value)
{
    // QJsonObject keeps its keys sorted, so every object is written in ascending key order.
    return value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Indented)
                           : QJsonDocument(value.toObject()).toJson(QJsonDocument::Indented);
}

// A record of the file as the store will read it back once it has saved it: decoded from the file's form,
// then written and read in the store's own form, so nothing is taken in that the store would refuse.
template <typename T>
T asTheStoreReadsIt(const QJsonValue &element, const QString &what)
{
    if (!element.isObject())
        throw DecodeError(what, QStringLiteral("is not an object"));
    const T decoded = fromJson<T>(element.toObject(), DateForm::Iso8601);
    return fromJson<T>(toJson(decoded, DateForm::SecondsSince2001), DateForm::SecondsSince2001);
}

// Why the chat at `index` of the file was refused: its place and title, the message when a message's
// field is at fault, and the field.
QString refusal(qsizetype index, const QJsonValue &element, const DecodeError &error)
{
    QString where = QStringLiteral("Chat %1").arg(index + 1);
    const QJsonObject chat = element.toObject();
    if (const QJsonValue title = chat.value(QStringLiteral("title")); title.isString())
        where += QStringLiteral(" (\"%1\")").arg(title.toString());
    const QJsonArray messages = chat.value(QStringLiteral("messages")).toArray();
    for (qsizetype i = 0; i < messages.size(); ++i) {
        try {
            asTheStoreReadsIt<ChatMessage>(messages.at(i), QStringLiteral("message"));
        } catch (const DecodeError &) {
            where += QStringLiteral(", message %1").arg(i + 1);
            break;
        }
    }
    return where + QStringLiteral(": ") + QString::fromStdString(error.what());
}

QString tooLarge(qint64 bytes)
{
    constexpr qint64 megabyte = 1024 * 1024;
    return QStringLiteral("This file is too large to import (%1 MB). Files of up to %2 MB can be imported.")
        .arg((bytes + megabyte - 1) / megabyte)
        .arg(importLimitBytes / megabyte);
}

} // namespace

QByteArray encode(const Conversation &chat)
{
    return indented(toJson(chat, DateForm::Iso8601));
}

QByteArray encode(const QList<Conversation> &chats, const Progress &progress)
{
    QJsonArray array;
    for (qsizetype i = 0; i < chats.size(); ++i) {
        array.append(toJson(chats.at(i), DateForm::Iso8601));
        report(progress, encodeShare * double(i + 1) / double(chats.size()));
    }
    QByteArray text = indented(array);
    report(progress, 1.0);
    return text;
}

std::optional<Decoded> decode(QByteArray data, const Progress &progress)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    data = QByteArray(); // the parsed document holds everything from here on
    if (error.error != QJsonParseError::NoError || !(document.isArray() || document.isObject()))
        return std::nullopt;
    report(progress, parseShare);

    const QJsonArray elements = document.isArray() ? document.array() : QJsonArray{document.object()};
    Decoded decoded;
    decoded.chats.reserve(elements.size());
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const QJsonValue element = elements.at(i);
        try {
            decoded.chats.append(asTheStoreReadsIt<Conversation>(element, QStringLiteral("chat")));
        } catch (const DecodeError &error) {
            decoded.refused.append(refusal(i, element, error));
        }
        report(progress, parseShare + (1.0 - parseShare) * double(i + 1) / double(elements.size()));
    }
    return decoded;
}

std::variant<Decoded, QString> read(const QString &path, const Progress &progress)
{
    const QString unreadable = QStringLiteral("Couldn't read the file.");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return unreadable;
    const qint64 size = file.size();
    if (size > importLimitBytes)
        return tooLarge(size);

    QByteArray data;
    data.reserve(size);
    const Progress reading = stretch(progress, 0.0, readShare);
    for (;;) {
        const QByteArray piece = file.read(readChunkBytes);
        if (piece.isEmpty()) {
            if (file.error() != QFileDevice::NoError)
                return unreadable;
            break;
        }
        data.append(piece);
        if (data.size() > importLimitBytes) // a file that grew while it was read
            return tooLarge(data.size());
        report(reading, double(data.size()) / double(std::max<qint64>(size, data.size())));
    }

    auto decoded = decode(std::move(data), stretch(progress, readShare, 1.0));
    if (!decoded)
        return QStringLiteral("This file isn't an Ovri chats export.");
    return std::move(*decoded);
}

std::optional<QString> write(const QString &path, const QList<Conversation> &chats, const Progress &progress)
{
    const QByteArray json = encode(chats, stretch(progress, 0.0, 0.9));
    if (auto failure = AtomicFile::write(path, json, AtomicFile::Access::usual))
        return failure;
    report(progress, 1.0);
    return std::nullopt;
}

} // namespace ChatsFile

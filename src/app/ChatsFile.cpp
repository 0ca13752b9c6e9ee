#include "app/ChatsFile.h"

#include "app/ChatsFilePieces.h"
#include "core/IndentedJsonText.h"
#include "core/JsonArraySplitter.h"
#include "core/PieceWorkers.h"
#include "platform/AtomicFile.h"

#include <QFile>
#include <QMutex>
#include <QtConcurrentMap>
#include <memory>
#include <vector>

namespace ChatsFile {
namespace {

constexpr qint64 readChunkBytes = 8 * 1024 * 1024;
// Shares of the whole that reading the file takes of an import, and encoding the chats of an export (the
// rest is writing the last pieces to the disk), measured on large files.
constexpr double readShare = 0.2;
constexpr double encodeShare = 0.9;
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

// A record of the file as the store will read it back once it has saved it. Both date forms hold the same
// instants and every other field is kept as it is, so a record the file's form gives is one the store keeps.
template <typename T>
T decodedRecord(const InPlaceJsonValue &element, const QString &what)
{
    if (!element.isObject())
        throw DecodeError(what, QStringLiteral("is not an object"));
    return fromJson<T>(element, DateForm::Iso8601);
}

// Why the chat at `index` of the file was refused: its place and title, the message when a message's
// field is at fault, and the field.
QString refusal(qsizetype index, const InPlaceJsonValue &element, const DecodeError &error)
{
    QString where = QStringLiteral("Chat %1").arg(index + 1);
    if (const InPlaceJsonValue title = element[QLatin1StringView("title")]; title.isString())
        where += QStringLiteral(" (\"%1\")").arg(title.toString());
    qsizetype number = 0;
    for (const InPlaceJsonValue message : element[QLatin1StringView("messages")].elements()) {
        ++number;
        try {
            decodedRecord<ChatMessage>(message, QStringLiteral("message"));
        } catch (const DecodeError &) {
            where += QStringLiteral(", message %1").arg(number);
            break;
        }
    }
    return where + QStringLiteral(": ") + QString::fromStdString(error.what());
}

// Why the chat at `index` of the file, whose text is `bytes`, was refused: it holds bytes that are not UTF-8.
QString notUtf8Refusal(qsizetype index, QByteArrayView bytes)
{
    const InPlaceJson lenient(bytes, InPlaceJson::InvalidUtf8::Replace);
    QString where = QStringLiteral("Chat %1").arg(index + 1);
    if (const InPlaceJsonValue title = lenient.root()[QLatin1StringView("title")]; title.isString())
        where += QStringLiteral(" (\"%1\")").arg(title.toString());
    return where + QStringLiteral(": holds bytes that are not UTF-8 text");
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
    // As Qt writes an indented document of the chat's object, which ends its last line.
    QByteArray text;
    IndentedJsonText::append(text, chat, DateForm::Iso8601, 0);
    text.append('\n');
    return text;
}

QByteArray encode(const QList<Conversation> &chats, const Progress &progress)
{
    ChatsFilePieces pieces(chats, progress);
    QByteArray text;
    while (const std::optional<QByteArray> piece = pieces.next())
        text += *piece;
    report(progress, 1.0);
    return text;
}

std::optional<Decoded> decode(QByteArray data, const Progress &progress)
{
    const InPlaceJson document(data, InPlaceJson::InvalidUtf8::Refuse);
    const InPlaceJsonValue root = document.root();

    // The chats decode side by side on the worker threads; each keeps its place in the file.
    struct Entry {
        InPlaceJsonValue element;
        std::variant<Conversation, QString> outcome;
    };
    std::vector<Entry> entries;
    // A byte that is not UTF-8 refuses only the chat that holds it: the array is then read one chat at a
    // time, each from its own text.
    std::vector<std::unique_ptr<InPlaceJson>> chatDocuments;
    if (root.isArray()) {
        for (const InPlaceJsonValue element : root.elements())
            entries.push_back(Entry{element, QString()});
    } else if (root.isObject()) {
        entries.push_back(Entry{root, QString()});
    } else {
        JsonArraySplitter chats;
        if (!chats.split(data, true) || !InPlaceJson(data, InPlaceJson::InvalidUtf8::Replace).root().isArray())
            return std::nullopt;
        for (qsizetype i = 0; i < chats.count(); ++i) {
            chatDocuments.push_back(std::make_unique<InPlaceJson>(chats.element(i), InPlaceJson::InvalidUtf8::Refuse));
            const InPlaceJsonValue chat = chatDocuments.back()->root();
            entries.push_back(Entry{chat, chat.isUndefined() ? notUtf8Refusal(i, chats.element(i)) : QString()});
        }
    }
    report(progress, parseShare);
    QMutex progressLock;
    qsizetype done = 0;
    QtConcurrent::blockingMap(pieceWorkers(), entries, [&](Entry &entry) {
        const qsizetype index = &entry - entries.data();
        const bool refusedAlready = !std::get<QString>(entry.outcome).isEmpty();
        try {
            if (!refusedAlready)
                entry.outcome = decodedRecord<Conversation>(entry.element, QStringLiteral("chat"));
        } catch (const DecodeError &error) {
            entry.outcome = refusal(index, entry.element, error);
        }
        const QMutexLocker locker(&progressLock); // in order, one at a time
        report(progress, parseShare + (1.0 - parseShare) * double(++done) / double(entries.size()));
    });

    Decoded decoded;
    decoded.chats.reserve(qsizetype(entries.size()));
    for (Entry &entry : entries) {
        if (Conversation *chat = std::get_if<Conversation>(&entry.outcome))
            decoded.chats.append(std::move(*chat));
        else
            decoded.refused.append(std::get<QString>(entry.outcome));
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
    ChatsFilePieces pieces(chats, stretch(progress, 0.0, encodeShare));
    if (auto failure = AtomicFile::writeInPieces(path, [&pieces] { return pieces.next(); }, AtomicFile::Access::usual))
        return failure;
    report(progress, 1.0);
    return std::nullopt;
}

} // namespace ChatsFile

// Feeds arbitrary documents to the readers of every stored record and to the chat import, checking what
// holds for any input: no crash, the in-place reading of a list agreeing with the reading through Qt's
// documents (the same records, or a refusal from both), a list read back the same after it is written, and
// the chats of an import read back the same after they are exported.

#include "app/ChatsFile.h"
#include "chat/MemoryItem.h"
#include "core/APIModel.h"
#include "core/Conversation.h"
#include "core/Project.h"
#include "images/ImageProviderConfig.h"
#include "local/LocalModelRecord.h"
#include "providers/CustomProviderConfig.h"
#include "stats/StatisticsRecords.h"
#include "FuzzPromise.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

template <typename T>
std::optional<QList<T>> readInPlace(const QByteArray &json)
{
    try {
        return JsonFields::decodeList<T>(json, DateForm::SecondsSince2001);
    } catch (const DecodeError &) {
        return std::nullopt;
    }
}

template <typename T>
std::optional<QList<T>> readThroughQt(const QByteArray &json)
{
    const QJsonDocument document = qtJsonDocument(json);
    if (!document.isArray())
        return std::nullopt;
    try {
        return JsonFields::listFromArray<T>(document.array(), QStringLiteral("(document)"), DateForm::SecondsSince2001);
    } catch (const DecodeError &) {
        return std::nullopt;
    }
}

template <typename T>
void checkList(const QByteArray &json)
{
    const std::optional<QList<T>> records = readInPlace<T>(json);
    require(records == readThroughQt<T>(json), "in-place and Qt readings differ");
    if (!records)
        return;
    const QByteArray written = JsonFields::encodeList(*records, DateForm::SecondsSince2001, QJsonDocument::Compact);
    require(readInPlace<T>(written) == records, "list differs once written and read back");
}

void checkImport(const QByteArray &json)
{
    const std::optional<ChatsFile::Decoded> imported = ChatsFile::decode(json);
    if (!imported)
        return;
    const std::optional<ChatsFile::Decoded> again = ChatsFile::decode(ChatsFile::encode(imported->chats));
    require(again && again->refused.isEmpty(), "exported chats refused on import");
    require(again->chats == imported->chats, "chats differ once exported and imported");
    // A chat the user is not reading holds its text compressed: it is the same chat, and exports the same.
    QList<Conversation> compressed = imported->chats;
    for (Conversation &chat : compressed)
        chat.messages = withCompressedText(chat.messages);
    require(compressed == imported->chats, "chats differ once their text is compressed");
    require(ChatsFile::encode(compressed) == ChatsFile::encode(imported->chats), "compressed chats export otherwise");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray json(reinterpret_cast<const char *>(data), qsizetype(size));
    checkList<Conversation>(json);
    checkList<ChatMessage>(json);
    checkList<Project>(json);
    checkList<APIModel>(json);
    checkList<CustomProviderConfig>(json);
    checkList<ImageProviderConfig>(json);
    checkList<LocalModelRecord>(json);
    checkList<MemoryItem>(json);
    checkList<PromptEvent>(json);
    checkList<TokenUsageEvent>(json);
    checkList<ModelSpeedSample>(json);
    checkImport(json);
    return 0;
}

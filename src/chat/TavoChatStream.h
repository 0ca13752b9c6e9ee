#pragma once

#include "core/CancellationToken.h"
#include "providers/HistoryTurn.h"
#include "providers/NativeToolConfig.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

class HttpStream;
class TypewriterStreamController;

// Chat completions of the Tavo service, the maker's hosted models. Like the custom providers' clients it
// never returns the reply: the text goes piece by piece into the turn's typewriter, reasoning wrapped in
// "<think>" and "</think>", native tool calls as fenced tool blocks at the end.
//
// Failures: APIClientError (a status other than 200 with the message of readErrorBody(), an empty
// stream, a whole document without anything to show), NetworkError (transport, time-out, cancellation).
// Text appended before a failure stays in the typewriter.
namespace TavoChatStream {

// POST <Tavo base>/chat/completions with the key as bearer token, through the transient retry (5
// attempts). The answer is read as event lines when it is declared as an event stream or as
// newline-delimited JSON, else as one JSON document. A 400 to 422 answer that mentions tools while
// tools were offered is sent once more without them.
QCoro::Task<void> streamCompletion(QString apiKey, QString modelId, QList<HistoryTurn> history,
                                   TypewriterStreamController &typewriter, std::optional<NativeToolConfig> nativeTools,
                                   CancellationToken cancel = {});

// Reads the "data: " lines of a streamed answer into the typewriter.
QCoro::Task<void> consumeStream(HttpStream &body, TypewriterStreamController &typewriter,
                                std::optional<NativeToolConfig> nativeTools);

// Reads an answer that came as one document: the first choice's reasoning, content and tool calls.
void consumeDocument(const QByteArray &body, TypewriterStreamController &typewriter,
                     const std::optional<NativeToolConfig> &nativeTools);

// The message of a failed answer: its JSON "detail" when that is a text, else the body as UTF-8 text,
// "Unknown error" when it is not UTF-8.
QString readErrorBody(const QByteArray &body);

} // namespace TavoChatStream

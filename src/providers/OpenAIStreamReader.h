#pragma once

#include "providers/NativeToolConfig.h"
#include "providers/ReasoningDeltaBridge.h"
#include "providers/ToolCallAccumulator.h"

#include <QByteArrayView>
#include <QString>
#include <functional>
#include <optional>

// Reads the event lines of one streamed OpenAI-style chat completion: the content of the first choice
// goes out as it comes, reasoning wrapped in "<think>" and "</think>", and the native
// tool calls are appended as fenced tool blocks at the end. Lines that are not "data: " events, and
// events without a first choice with a "delta" object, are skipped.
class OpenAIStreamReader {
public:
    // Takes the reply piece by piece, in order; `fromModel` is false for what the reader adds at the end
    // (the "</think>" of reasoning left open, the tool blocks).
    using Output = std::function<void(const QString &piece, bool fromModel)>;

    OpenAIStreamReader(Output output, std::optional<NativeToolConfig> nativeTools);

    // Handles one line; false once the "[DONE]" marker came, after which nothing more is read.
    // Throws APIClientError when the event reports an error.
    bool handleLine(QByteArrayView line);

    // At "[DONE]" or the end of the body: closes reasoning left open and appends the tool blocks.
    // True when the reply showed anything (text or tool blocks).
    bool finish();

private:
    Output m_output;
    std::optional<NativeToolConfig> m_nativeTools;
    ReasoningDeltaBridge m_reasoning;
    ToolCallAccumulator m_toolCalls;
    bool m_shownText = false;
};

#pragma once

#include <QString>
#include <optional>

// Folds the separate reasoning stream of an OpenAI-style reply into its text, wrapped in
// "<think>" and "</think>", which the chat shows as a reasoning section. One per model turn.
class ReasoningDeltaBridge {
public:
    // The text to show for one chunk's reasoning and content, or nothing when there is none.
    // "</think>" is written only when content follows reasoning; the reader closes a reply that
    // ends inside its reasoning itself (see isOpen()).
    std::optional<QString> text(const std::optional<QString> &reasoning, const std::optional<QString> &content);

    // A "<think>" has been written and not closed yet.
    bool isOpen() const { return m_isOpen; }

private:
    bool m_isOpen = false;
};

#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>

// One line of the progress Ollama streams while it pulls a model (a JSON object per line).
struct OllamaPullProgress {
    std::optional<QString> error;    // Ollama's error text: the pull failed
    QString step;                    // "status", empty when absent
    std::optional<double> fraction;  // completed / total when both are numbers and total > 0

    // Nothing for a line that is not a JSON object.
    static std::optional<OllamaPullProgress> parse(QByteArrayView line);

    // The status text the line shows: the step with the whole percent when sizes are known.
    QString statusText() const;
};

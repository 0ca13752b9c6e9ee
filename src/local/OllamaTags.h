#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Ollama's list of installed models ("/api/tags"), read by field name; other keys are ignored.
struct OllamaTags {
    struct Details {
        std::optional<QString> family;
        std::optional<QString> parameterSize;
        std::optional<QString> quantizationLevel;
        std::optional<int> contextLength;
    };
    struct Model {
        QString name;
        std::optional<qint64> size;
        std::optional<QString> remoteHost; // served from elsewhere
        std::optional<Details> details;
        std::optional<QStringList> capabilities;
    };
    QList<Model> models;

    // The reply decoded; nothing when "models" is missing or any field has the wrong type.
    static std::optional<OllamaTags> decode(const QByteArray &json);
};

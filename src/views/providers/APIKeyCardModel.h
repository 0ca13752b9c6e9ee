#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

// The key card of a provider page: the field's text, the save and its feedback line, and whether a key
// is stored. The stored key is read when the page opens and after each save, never while drawing.
class APIKeyCardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its page's model")
    Q_PROPERTY(QString apiKeyInput READ apiKeyInput WRITE setApiKeyInput NOTIFY apiKeyInputChanged)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY isSavingChanged)
    // The feedback line under the field; undefined until the first save.
    Q_PROPERTY(QVariant saveMessage READ saveMessageForView NOTIFY saveMessageChanged)
    Q_PROPERTY(bool saveFailed READ saveFailed NOTIFY saveMessageChanged)
    Q_PROPERTY(bool hasSavedKey READ hasSavedKey NOTIFY hasSavedKeyChanged)

public:
    static inline const QString savedText = QStringLiteral("API key saved.");

    // `readKey` gives the stored key (nothing when none); `storeKey` saves the typed text and throws a
    // std::exception whose what() is the text to show when it cannot.
    APIKeyCardModel(std::function<std::optional<QString>()> readKey, std::function<void(const QString &)> storeKey,
                    QObject *parent = nullptr);

    const QString &apiKeyInput() const { return m_apiKeyInput; }
    void setApiKeyInput(const QString &text);
    bool isSaving() const { return m_isSaving; }
    const std::optional<QString> &saveMessage() const { return m_saveMessage; }
    bool saveFailed() const { return m_saveFailed; }
    bool hasSavedKey() const { return m_hasSavedKey; }

    // The page came on screen: the field shows the stored key.
    void load();
    // The Save button.
    Q_INVOKABLE void save();

signals:
    void apiKeyInputChanged();
    void isSavingChanged();
    void saveMessageChanged();
    void hasSavedKeyChanged();

private:
    QVariant saveMessageForView() const;
    void setIsSaving(bool saving);
    void setSaveMessage(const std::optional<QString> &message, bool failed);
    void setHasSavedKey(bool saved);

    std::function<std::optional<QString>()> m_readKey;
    std::function<void(const QString &)> m_storeKey;
    QString m_apiKeyInput;
    bool m_isSaving = false;
    std::optional<QString> m_saveMessage;
    bool m_saveFailed = false;
    bool m_hasSavedKey = false;
};

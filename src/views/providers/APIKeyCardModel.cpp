/*
 * Keeps the state of a key field and passes reading and storing to the two functions given at
 * construction. Each setter emits only on a real change, and save() relies on that for its
 * feedback.
 */
#include "views/providers/APIKeyCardModel.h"

#include <exception>

APIKeyCardModel::APIKeyCardModel(std::function<std::optional<QString>()> readKey,
                                 std::function<void(const QString &)> storeKey, QObject *parent)
    : QObject(parent), m_readKey(std::move(readKey)), m_storeKey(std::move(storeKey))
{
}

void APIKeyCardModel::setApiKeyInput(const QString &text)
{
    if (text == m_apiKeyInput)
        return;
    m_apiKeyInput = text;
    emit apiKeyInputChanged();
}

void APIKeyCardModel::load()
{
    const std::optional<QString> stored = m_readKey();
    // Replaces whatever was typed, and empties the field when no key is stored.
    setApiKeyInput(stored.value_or(QString()));
    setHasSavedKey(stored.has_value());
}

void APIKeyCardModel::save()
{
    setIsSaving(true);
    // Clearing first makes a second successful save announce its message again; the same text
    // would otherwise count as unchanged.
    setSaveMessage(std::nullopt, false);
    try {
        m_storeKey(m_apiKeyInput);
        setSaveMessage(savedText, false);
    } catch (const std::exception &error) {
        setSaveMessage(QString::fromUtf8(error.what()), true);
    }
    // Read back instead of assumed: after a failed save an earlier key may still be stored.
    setHasSavedKey(m_readKey().has_value());
    setIsSaving(false);
}

QVariant APIKeyCardModel::saveMessageForView() const
{
    return m_saveMessage ? QVariant(*m_saveMessage) : QVariant();
}

void APIKeyCardModel::setIsSaving(bool saving)
{
    if (saving == m_isSaving)
        return;
    m_isSaving = saving;
    emit isSavingChanged();
}

void APIKeyCardModel::setSaveMessage(const std::optional<QString> &message, bool failed)
{
    if (message == m_saveMessage && failed == m_saveFailed)
        return;
    // Both are set before the one signal they share, so a view never pairs a new text with the old
    // failure state.
    m_saveMessage = message;
    m_saveFailed = failed;
    emit saveMessageChanged();
}

void APIKeyCardModel::setHasSavedKey(bool saved)
{
    if (saved == m_hasSavedKey)
        return;
    m_hasSavedKey = saved;
    emit hasSavedKeyChanged();
}

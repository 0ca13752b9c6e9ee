/*
 * Keeps an editable draft beside the stored instructions and works out the button states by
 * comparing the two on demand. Typing touches only the draft; save() and clear() write through the
 * chat view model, whose change signal makes QML read those states again.
 */
#include "CustomInstructionsSettingsModel.h"

#include "app/ChatViewModel.h"

#include <QTimer>

CustomInstructionsSettingsModel::CustomInstructionsSettingsModel(QObject *parent)
    : CustomInstructionsSettingsModel(ChatViewModel::shared(), parent)
{
}

// The draft is copied once, here. A later change of the stored text refreshes the states but
// leaves the draft as typed.
CustomInstructionsSettingsModel::CustomInstructionsSettingsModel(ChatViewModel &chat, QObject *parent)
    : QObject(parent), m_chat(chat), m_draft(chat.customInstructions())
{
    connect(&m_chat, &ChatViewModel::customInstructionsChanged, this, &CustomInstructionsSettingsModel::stateChanged);
}

void CustomInstructionsSettingsModel::setDraft(const QString &draft)
{
    if (draft == m_draft)
        return;
    m_draft = draft;
    emit draftChanged();
    emit stateChanged();
}

bool CustomInstructionsSettingsModel::hasUnsavedChanges() const
{
    // With "Be brief" stored, a draft of "Be brief " counts as unchanged.
    return m_draft.trimmed() != m_chat.customInstructions();
}

bool CustomInstructionsSettingsModel::canClear() const
{
    return !m_chat.customInstructions().isEmpty() || !m_draft.isEmpty();
}

void CustomInstructionsSettingsModel::save()
{
    if (!hasUnsavedChanges())
        return;
    m_chat.setCustomInstructions(m_draft.trimmed());
    flashSaved();
}

void CustomInstructionsSettingsModel::clear()
{
    if (!canClear())
        return;
    // Does nothing when the draft is already empty; the stored text is still cleared below.
    setDraft(QString());
    m_chat.setCustomInstructions(QString());
    flashSaved();
}

void CustomInstructionsSettingsModel::flashSaved()
{
    setSaved(true);
    // A later flash does not postpone an earlier one's end.
    QTimer::singleShot(savedShownMs, this, [this] { setSaved(false); });
}

void CustomInstructionsSettingsModel::setSaved(bool saved)
{
    if (saved == m_saved)
        return;
    m_saved = saved;
    emit savedChanged();
}

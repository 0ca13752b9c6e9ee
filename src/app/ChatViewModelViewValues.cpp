#include "app/ChatViewModel.h"

#include "app/ViewValues.h"

using ViewValues::of;

QVariant ChatViewModel::modelsLoadErrorForView() const
{
    return of(m_modelsLoadError);
}

QVariant ChatViewModel::activeTypingMessageIdForView() const
{
    return of(m_activeTypingMessageId);
}

QVariant ChatViewModel::loadingStatusTextForView() const
{
    return of(m_loadingStatusText);
}

QVariant ChatViewModel::agentActivityTextForView() const
{
    return of(m_agentActivityText);
}

QVariant ChatViewModel::composerNoticeForView() const
{
    return of(m_composerNotice);
}

QVariant ChatViewModel::pendingRunConfirmationForView() const
{
    return of(m_pendingRunConfirmation);
}

QVariant ChatViewModel::pendingMCPCallConfirmationForView() const
{
    if (!m_pendingMCPCallConfirmation)
        return QVariant();
    return QVariantMap{
        {QStringLiteral("serverDisplayName"), m_pendingMCPCallConfirmation->serverDisplayName},
        {QStringLiteral("tool"), m_pendingMCPCallConfirmation->tool},
        {QStringLiteral("argumentsJSON"), m_pendingMCPCallConfirmation->argumentsJSON},
    };
}

QVariant ChatViewModel::pendingDesktopCallConfirmationForView() const
{
    if (!m_pendingDesktopCallConfirmation)
        return QVariant();
    return QVariantMap{
        {QStringLiteral("summary"), m_pendingDesktopCallConfirmation->summary},
        {QStringLiteral("detail"), of(m_pendingDesktopCallConfirmation->detail)},
    };
}

QVariant ChatViewModel::memoryBackfillStatusForView() const
{
    return of(m_memoryBackfillStatus);
}

QVariant ChatViewModel::currentConversationIdForView() const
{
    return of(m_currentConversationId);
}

QVariant ChatViewModel::selectedWorkspacePathForView() const
{
    return of(m_selectedWorkspacePath);
}

QVariant ChatViewModel::contextLimitTokensForView() const
{
    return of(m_contextLimitTokens);
}

QVariant ChatViewModel::storedDataNoticeForView() const
{
    return of(m_storedDataNotice);
}

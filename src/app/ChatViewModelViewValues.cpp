/*
 * Exposes view model state as QVariants, the form in which a view can bind to optional values.
 * Most getters pass one optional value through ViewValues::of, while the two pending call
 * confirmations are flattened into string-keyed maps. The getters are const and keep no copy, so
 * each call reflects the state at that moment.
 */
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
    return of(pendingRunConfirmation());
}

QVariant ChatViewModel::pendingMCPCallConfirmationForView() const
{
    const auto &call = pendingMCPCallConfirmation();
    // An invalid QVariant, which QML sees as undefined, stands for no call waiting; the reference
    // must not be dereferenced before this test.
    if (!call)
        return QVariant();
    // The keys are plain strings, so the compiler will not notice when one here and its reader
    // drift apart.
    return QVariantMap{
        {QStringLiteral("serverDisplayName"), call->serverDisplayName},
        {QStringLiteral("tool"), call->tool},
        {QStringLiteral("argumentsJSON"), call->argumentsJSON},
    };
}

QVariant ChatViewModel::pendingDesktopCallConfirmationForView() const
{
    const auto &call = pendingDesktopCallConfirmation();
    if (!call)
        return QVariant();
    // The detail goes through of, unlike the summary, so its conversion stays the same as for the
    // single values above.
    return QVariantMap{
        {QStringLiteral("summary"), call->summary},
        {QStringLiteral("detail"), of(call->detail)},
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

QVariant ChatViewModel::chatFileProgressForView() const
{
    return of(m_chatFileProgress);
}

#include "views/chat/reply/LiveLoadingLine.h"

#include "local/LocalAIManager.h"

LiveLoadingLine::LiveLoadingLine(QObject *parent)
    : QObject(parent)
{
    connect(&LocalAIManager::shared(), &LocalAIManager::spawnedChanged, this, &LiveLoadingLine::textChanged);
}

void LiveLoadingLine::setIsActivelyTyping(bool typing)
{
    if (m_isActivelyTyping == typing)
        return;
    m_isActivelyTyping = typing;
    emit textChanged();
}

void LiveLoadingLine::setLoadingStatusText(const QString &text)
{
    if (m_loadingStatusText == text)
        return;
    m_loadingStatusText = text;
    emit textChanged();
}

QString LiveLoadingLine::text() const
{
    if (!m_isActivelyTyping)
        return QString();
    const LocalAIManager &runners = LocalAIManager::shared();
    // A start of `ollama serve` has only its status line; a spawned server's start may lack one at first.
    if (runners.isStartingServer() || runners.startupStatus())
        return runners.startupStatus().value_or(QStringLiteral("Starting the local server…"));
    return m_loadingStatusText;
}

/*
 * Keeps one reply's text, flags and times and derives its figures from them. append() gathers text
 * and starts a single-shot timer only when none is pending, so a burst of chunks reaches observers
 * as one contentChanged. finish() and fail() both end in endGenerating(), which announces waiting
 * text before it emits stateChanged. The figures stay empty until both start and end are set.
 */
#include "chat/CompareSlot.h"

#include "core/Graphemes.h"

#include <cmath>

CompareSlot::CompareSlot(const QString &modelId, QObject *parent) : QObject(parent), m_modelId(modelId)
{
    m_contentAnnouncement.setSingleShot(true);
    m_contentAnnouncement.setInterval(frame);
    connect(&m_contentAnnouncement, &QTimer::timeout, this, &CompareSlot::contentChanged);
}

std::optional<double> CompareSlot::latencySeconds() const
{
    if (!m_generationStart || !m_generationEnd)
        return std::nullopt;
    return std::chrono::duration<double>(*m_generationEnd - *m_generationStart).count();
}

std::optional<double> CompareSlot::tokensPerSecond() const
{
    const std::optional<double> seconds = latencySeconds();
    // fail() sets no token count, so after a reset() a failed reply still has 0 and gives no
    // speed.
    if (!seconds || *seconds <= 0 || m_generatedTokenCount < 1)
        return std::nullopt;
    return m_generatedTokenCount / *seconds;
}

QVariant CompareSlot::tokensPerSecondForView() const
{
    const auto value = tokensPerSecond();
    return value ? QVariant(*value) : QVariant();
}

QVariant CompareSlot::latencySecondsForView() const
{
    const auto value = latencySeconds();
    return value ? QVariant(*value) : QVariant();
}

int CompareSlot::estimatedTokens(const QString &text)
{
    // 10 characters give 2.5, rounded up to 3; empty text gives 1.
    return std::max(1, int(std::ceil(double(Graphemes::count(text)) * 0.25)));
}

void CompareSlot::announceContent()
{
    if (m_contentAnnouncement.isActive()) {
        m_contentAnnouncement.stop();
        emit contentChanged();
    }
}

void CompareSlot::reset()
{
    const bool hadContent = !m_content.isEmpty();
    // Noted before the fields are cleared, so that the signals go out only for a real change and
    // after everything is empty.
    const bool hadState = m_isGenerating || m_isError || m_generatedTokenCount || m_generationStart || m_generationEnd;
    m_contentAnnouncement.stop();
    m_content.clear();
    m_isGenerating = m_isError = false;
    m_errorText.clear();
    m_generatedTokenCount = 0;
    m_generationStart.reset();
    m_generationEnd.reset();
    if (hadContent)
        emit contentChanged();
    if (hadState)
        emit stateChanged();
}

void CompareSlot::begin(Clock::time_point now)
{
    m_isGenerating = true;
    m_generationStart = now;
    emit stateChanged();
}

void CompareSlot::append(QStringView text)
{
    if (text.isEmpty())
        return;
    m_content.append(text);
    // Restarting a pending timer would push the signal back with every chunk, and a fast stream
    // would show nothing until it paused.
    if (!m_contentAnnouncement.isActive())
        m_contentAnnouncement.start();
}

void CompareSlot::endGenerating(Clock::time_point now)
{
    announceContent();
    m_generationEnd = now;
    m_isGenerating = false;
    emit stateChanged();
}

void CompareSlot::finish(Clock::time_point now)
{
    // Set first, so the stateChanged from endGenerating() already carries the count.
    m_generatedTokenCount = estimatedTokens(m_content);
    endGenerating(now);
}

void CompareSlot::fail(const QString &error, Clock::time_point now)
{
    m_isError = true;
    m_errorText = error;
    endGenerating(now);
}

/*
 * Derives a badge's text and colour from two numbers, tokens used and the model's limit. Nothing
 * derived is stored: each change of an input sends one signal, and QML reads the rest again.
 */
#include "views/chat/topbar/ContextUsage.h"

#include "app/ContextWindowEstimator.h"

void ContextUsage::setUsedTokens(int tokens)
{
    if (m_usedTokens == tokens)
        return;
    m_usedTokens = tokens;
    emit changed();
}

void ContextUsage::setLimitTokens(const QVariant &tokens)
{
    if (m_limitTokens == tokens)
        return;
    m_limitTokens = tokens;
    emit changed();
}

QString ContextUsage::label() const
{
    if (m_limitTokens.isNull())
        return {};
    return ContextWindowEstimator::usageLabel(m_usedTokens, limit()).value_or(QString());
}

ContextUsage::Tint ContextUsage::tint() const
{
    // An unknown limit counts as 0, so this also prevents a division by zero.
    if (limit() <= 0)
        return Tint::Quiet;
    // 90,000 of 120,000 is 0.75 and gives Warning; 108,000 is 0.90 and gives Critical.
    const double ratio = double(m_usedTokens) / double(limit());
    if (ratio >= 0.90)
        return Tint::Critical;
    return ratio >= 0.75 ? Tint::Warning : Tint::Quiet;
}

QString ContextUsage::toolTip() const
{
    return QStringLiteral("Roughly %1 of %2 tokens — estimated from character count, not an exact count")
        .arg(m_usedTokens)
        .arg(limit());
}

/*
 * Gives the point sizes and line measures of reply prose; the shared appearance settings pick each
 * size from three values, and their font-size signal is passed on as sizesChanged so that bindings
 * read again.
 */
#include "views/chat/MarkdownTextSizes.h"

#include "app/AppFont.h"

#include <QFontMetricsF>
#include <QJSEngine>
#include <cmath>

MarkdownTextSizes::MarkdownTextSizes(AppearanceSettings &settings, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
{
    connect(&m_settings, &AppearanceSettings::fontSizeChanged, this, &MarkdownTextSizes::sizesChanged);
}

MarkdownTextSizes &MarkdownTextSizes::shared()
{
    static auto *sizes = new MarkdownTextSizes(AppearanceSettings::shared());
    return *sizes;
}

MarkdownTextSizes *MarkdownTextSizes::create(QQmlEngine *, QJSEngine *)
{
    // Without this the QML engine would take ownership of the object and delete it with itself,
    // while shared() still hands it out.
    QJSEngine::setObjectOwnership(&shared(), QJSEngine::CppOwnership);
    return &shared();
}

qreal MarkdownTextSizes::headingSize(int level) const
{
    switch (level) {
    case 1: return heading1();
    case 2: return heading2();
    case 3: return heading3();
    default: return heading4();
    }
}

qreal MarkdownTextSizes::bodyAscent() const
{
    return QFontMetricsF(AppFont::sans(body())).ascent();
}

qreal MarkdownTextSizes::lineHeight(const QFont &font) const
{
    return std::ceil(QFontMetricsF(font).height());
}

qreal MarkdownTextSizes::pick(qreal small, qreal medium, qreal large) const
{
    return m_settings.textSize(small, medium, large);
}

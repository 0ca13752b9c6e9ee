/*
 * Sets up a link item for the keys alone: it refuses pointer buttons and hover, and takes its link
 * role once the base class has completed.
 */
#include "views/chat/MarkdownLink.h"

#include "views/controls/AccessibleAttached.h"

namespace {

constexpr qreal focusRingRadius = 3;

} // namespace

MarkdownLink::MarkdownLink(QQuickItem *parent)
    : LightButton(focusRingRadius, parent)
{
    setObjectName(QStringLiteral("markdownLink"));
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
}

void MarkdownLink::componentComplete()
{
    LightButton::componentComplete();
    accessibleAttached(this)->setRole(QAccessible::Link);
}

/*
 * Turns the state of one hover handler into a yes or no for each text, looking at the rows and
 * their direct children.
 */
#include "views/chat/MarkdownRowHover.h"

#include "views/chat/MarkdownText.h"

#include <QtQuick/private/qquickhoverhandler_p.h>

void MarkdownRowHover::setRows(QQuickItem *rows)
{
    if (m_rows == rows)
        return;
    delete m_hover;
    m_rows = rows;
    if (m_rows) {
        m_hover = new QQuickHoverHandler;
        m_hover->setParentItem(m_rows);
        connect(m_hover, &QQuickHoverHandler::hoveredChanged, this, &MarkdownRowHover::update);
        connect(m_hover, &QQuickHoverHandler::pointChanged, this, &MarkdownRowHover::update);
    }
    emit rowsChanged();
}

void MarkdownRowHover::update()
{
    // Leaving the block also comes through here: hovered is then false, so the text that was under
    // the pointer is told that it no longer is.
    const bool hovered = m_hover->isHovered();
    const QPointF position = m_hover->point().position();
    // A row is the text itself or holds it beside its marker (a bullet, a number, a quote's bar).
    const auto tell = [&](QQuickItem *item) {
        if (auto *text = qobject_cast<MarkdownText *>(item))
            text->setPointerOver(hovered && text->contains(text->mapFromItem(m_rows, position)));
    };
    for (QQuickItem *row : m_rows->childItems()) {
        tell(row);
        for (QQuickItem *part : row->childItems())
            tell(part);
    }
}

/*
 * Walks the document block by block and sets each block's layout direction from its own text.
 */
#include "views/chat/reply/LineDirections.h"

#include <QQuickTextDocument>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

void LineDirections::giveEachLineItsOwn(QQuickTextDocument *document)
{
    if (!document)
        return;
    QTextDocument *text = document->textDocument();
    QTextCursor cursor(text);
    for (QTextBlock line = text->begin(); line.isValid(); line = line.next()) {
        // Starts from the block's present format because setBlockFormat() replaces all of it; a
        // fresh one would lose the other settings.
        QTextBlockFormat format = line.blockFormat();
        format.setLayoutDirection(line.text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
        cursor.setPosition(line.position());
        cursor.setBlockFormat(format);
    }
}

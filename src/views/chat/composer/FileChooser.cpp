/*
 * Passes a chosen local address on as a plain path and answers any other non-empty one with a
 * failure message.
 */
#include "FileChooser.h"

void FileChooser::finish(const QUrl &file)
{
    if (file.isEmpty())
        return;
    if (!file.isLocalFile()) {
        emit failed(QStringLiteral("Only files on this computer can be attached."));
        return;
    }
    emit chosen(file.toLocalFile());
}

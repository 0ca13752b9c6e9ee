#pragma once

#include <QString>
#include <QStringList>

// The folder of one workspace under a folder of the user's private temporary base: "<kind>/<workspace key>",
// where the key is a conversation's id as upper-case UUID text, or "draft".
namespace WorkspaceKeyFolder {

// Removes the key's folder with everything in it and makes it again, empty. Returns the folder, or an empty
// text with the reason in `error` when the key is not a plain name or the folder cannot be made.
QString recreate(const QString &kind, const QString &workspaceKey, QString &error);

// Removes the folders of `workspaceKeys` with everything in them (their chats are gone). A program still at
// work in one goes on in it, set aside, until a later removal.
void remove(const QString &kind, const QStringList &workspaceKeys);

} // namespace WorkspaceKeyFolder

#pragma once

#include <QString>
#include <QUuid>

// One line of the sidebar below its navigation rows: a section title, a chat, a project, or the
// "No chats yet" line of an unfolded project without chats.
struct SidebarEntry {
    enum class Kind { sectionTitle, chat, project, noChats };
    // The control at the right end of a section title.
    enum class Trailing { none, newProject, deleteAll };

    QUuid id{}; // the chat's or project's; a fixed one for the other lines
    Kind kind = Kind::chat;
    QString title{}; // section title, chat title or project name
    Trailing trailing = Trailing::none;
    bool spacedFromAbove = false; // a history title below another one
    bool hasUnread = false;
    bool isPinned = false;
    bool showsPinOption = false;
    bool isInProject = false; // a chat listed under its project
    bool isExpanded = false;

    bool operator==(const SidebarEntry &) const = default;
};

#pragma once

#include <QString>

class QQuickItem;

// The chats, projects and models the sidebar, palette, share and projects scenes show, put into the
// process's chat view model with dates counted back from now, so the history always has several date
// titles. Some have fixed ids for the scenes to name.
namespace SceneChats {

// The project shown unfolded in the sidebar scene and on the project-detail scene.
inline constexpr const char *researchProjectId = "0C3E5D2A-7B14-4F6E-9A21-5D8C3B7E1F40";
// The chat of the share scene.
inline constexpr const char *sharedChatId = "7A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D";

void seed();

// What the share scene lacks when its sheet does not show the shared chat's title (empty when it does).
QString shareSheetMissing(QQuickItem *root);

} // namespace SceneChats

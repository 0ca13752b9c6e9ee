#pragma once

// The workspace panel's scenes: a project being written and run, and a site in the live preview.
namespace WorkspaceScenes {

// A small site and a program, the program half written by a reply, and the console of a finished run.
void seedProjectBeingWritten();
// A finished site with a script and a style sheet.
void seedSite();
// Waits (at most a few seconds) until the preview's page has loaded.
void waitForPreviewPage();

} // namespace WorkspaceScenes

#pragma once

// Bringing the application forward, for the launch, the single-instance hand-over and the views.
namespace AppFocus {

// Activates the window that had the focus, if any (a no-op while the application is active).
void activateApplication();

// Activates the application and brings its first visible window to the front, restoring it when it is
// minimised; does nothing more when no window is visible.
void activate();

} // namespace AppFocus

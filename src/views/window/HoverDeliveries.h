#pragma once

class QQuickWindow;

// While the pointer rests over a window whose items change, Qt Quick sends a hover of its own at every frame
// and lists each hover handler it reaches, to reach it once per event. Qt 6.4 empties that list only when
// the next real pointer event comes, so during a long stream under a resting pointer it grows by a few
// entries every frame. Emptying it after each frame's hover keeps one frame's worth, as later Qt versions do.
void forgetHoverDeliveriesEachFrame(QQuickWindow &window);

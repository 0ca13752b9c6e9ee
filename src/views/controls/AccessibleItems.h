#pragma once

// Screen readers are told about the window's items what Qt Quick tells them, but for two things: a label
// never says it takes the focus (only a control in the Tab order does), and what lies beneath the newest
// modal layer of its window is not showing. Installed once, before the first window is shown.
void installAccessibleItems();

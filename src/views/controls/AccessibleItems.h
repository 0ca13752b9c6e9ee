#pragma once

// Screen readers are told about the window's items what Qt Quick tells them, but for these: a label never
// says it takes the focus (only a control in the Tab order does); what lies beneath the newest modal layer
// of its window is not showing; an item set `Accessible.ignored` hides all it holds; read-only text with a
// role (a heading, a paragraph, a list item) is named by what it shows and read through its text; a text
// that is a table has its rows and cells as nodes; a scrolled view's rows are read from its top down.
// Installed once, before the first window is shown.
void installAccessibleItems();

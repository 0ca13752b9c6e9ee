#pragma once

// Screen readers are told about the window's items what Qt Quick tells them, but for these: a label never says
// it takes the focus, and only the control that has the keys is focused, not each scope that holds it; what
// lies beneath the newest modal layer of its window is not showing; an item set `Accessible.ignored` hides all
// it holds; a popup is named by its title, and one with neither name nor title is read through what it holds,
// in its place; a field is named by its `label`; read-only text with a role (a heading, a paragraph, a list
// item) is named by what it shows and read through its text (one drawn from markup through the `plainText` it
// gives); a text that is a table has its rows and cells as nodes; a list's rows are read from its top down.
// Installed once, before the first window is shown.
void installAccessibleItems();

#pragma once

#include <QList>
#include <algorithm>

// `list` with the element that has `item`'s id replaced by `item`, in its place; `item` appended when no
// element has that id.
template <typename T>
QList<T> replacedOrAppendedById(QList<T> list, const T &item)
{
    const auto existing = std::find_if(list.begin(), list.end(), [&](const T &element) { return element.id == item.id; });
    if (existing != list.end())
        *existing = item;
    else
        list.append(item);
    return list;
}

#pragma once

#include <QByteArray>

// The two values the crash test's child writes in turn: large JSON strings of one repeated letter each, so
// that any mixture or truncation of them is told apart from both.
inline QByteArray crashTestValue(int round)
{
    constexpr int size = 8 * 1024 * 1024;
    return '"' + QByteArray(size, round % 2 ? 'b' : 'a') + '"';
}

// The list the append test's child writes first: the numbers below `end`, in order; it then appends the
// numbers after them two at a time.
constexpr int appendTestStart = 100'000;
inline QByteArray crashTestList(int end)
{
    QByteArray list = "[";
    for (int i = 0; i < end; ++i)
        list += (i ? "," : "") + QByteArray::number(i);
    return list + ']';
}

#pragma once

#include <QCollator>

// Orders texts as lists shown to the user do: by the user's locale, ignoring case.
inline QCollator localizedCaseInsensitiveCollator()
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

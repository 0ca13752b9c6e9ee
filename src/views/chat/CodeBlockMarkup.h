#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class ThemePalette;

// A code block's code in a plain text item's lighter markup, coloured as the block's document colours it
// and laid out alike: every space kept, every line end a break. Empty where the lighter markup would draw
// it otherwise (tabs, other spaces and control characters, right-to-left script): such code is shown by
// the selectable text alone.
class CodeBlockMarkup : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QString styledText(const QString &code, const QString &language, ThemePalette *palette) const;
    // The code as either text item holds it, every line end a line feed: what screen readers read.
    Q_INVOKABLE QString plainText(const QString &code) const;
};

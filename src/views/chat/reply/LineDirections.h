#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQuickTextDocument;

// Each line of a selectable text in its own direction, as plain text items draw a line each: a text edit of
// Qt Quick lays out every line in the direction of the text's first, so a first line written right to left
// turns a left-to-right line around.
class LineDirections : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Call once the text is given; a line without a letter that says reads left to right.
    Q_INVOKABLE static void giveEachLineItsOwn(QQuickTextDocument *document);
};

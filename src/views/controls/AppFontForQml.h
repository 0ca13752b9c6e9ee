#pragma once

#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The application's fonts for QML: `font: AppFont.mono(13, Font.Medium)`.
class AppFontForQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(AppFont)
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QFont sans(qreal size, int weight = QFont::Normal) const;
    Q_INVOKABLE QFont mono(qreal size, int weight = QFont::Normal) const;
};

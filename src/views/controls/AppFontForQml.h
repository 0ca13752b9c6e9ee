#pragma once

#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The application's fonts for QML: `font: AppFont.mono(13, Font.Medium)` for fixed sizes, and the sizes
// that follow the text-size setting as notifying properties: `AppFont.sans(AppFont.bodySize)`.
class AppFontForQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(AppFont)
    QML_SINGLETON
    // Message text: 13, 15 or 17 for small, medium and large; secondary text one smaller.
    Q_PROPERTY(qreal bodySize READ bodySize NOTIFY textSizesChanged)
    Q_PROPERTY(qreal secondarySize READ secondarySize NOTIFY textSizesChanged)

public:
    explicit AppFontForQml(QObject *parent = nullptr);

    Q_INVOKABLE QFont sans(qreal size, int weight = QFont::Normal) const;
    Q_INVOKABLE QFont mono(qreal size, int weight = QFont::Normal) const;
    // The desktop's general and fixed-pitch fonts, for views set in the system font.
    Q_INVOKABLE QFont system(qreal size, int weight = QFont::Normal) const;
    Q_INVOKABLE QFont systemMono(qreal size, int weight = QFont::Normal) const;

    qreal bodySize() const;
    qreal secondarySize() const;

signals:
    void textSizesChanged();
};

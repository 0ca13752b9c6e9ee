#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// What QML needs to draw a model maker's or service's logo, by the brand's stored value.
class BrandLogos : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    static BrandLogos *create(QQmlEngine *, QJSEngine *) { return new BrandLogos; }

    // The maker's own service, drawn with its mark whatever the scheme.
    Q_INVOKABLE bool isMakersOwn(const QString &brand) const;
    // The logo image for the scheme (dark or light artwork); empty when the brand has none that loads.
    Q_INVOKABLE QString logoSource(const QString &brand, bool dark) const;
    // Whether a logo image of that name ships with the application (a plugin service's mark, for one).
    Q_INVOKABLE bool hasLogo(const QString &assetName) const;
    Q_INVOKABLE QString fallbackIcon(const QString &brand) const;
    Q_INVOKABLE QColor accentColor(const QString &brand) const;
};

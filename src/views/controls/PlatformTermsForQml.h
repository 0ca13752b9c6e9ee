#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Interface words in this system's terms for QML: `PlatformTerms.localized("On this Mac")`.
class PlatformTermsForQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(PlatformTerms)
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static QString localized(const QString &text);
};

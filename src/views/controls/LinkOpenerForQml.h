#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Links in model text open through here: `LinkOpener.open(link)` opens http, https and mailto addresses
// in the user's programs and refuses everything else.
class LinkOpenerForQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(LinkOpener)
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE bool open(const QString &link) const;
};

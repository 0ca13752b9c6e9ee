#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

// Receives the addresses the desktop is asked to open, in place of a browser or file manager: install it with
// QDesktopServices::setUrlHandler(scheme, &opened, "open").
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};

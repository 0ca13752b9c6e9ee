#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// How the composer asks for one file to attach. open() asks whoever shows the choice (the desktop's file
// dialog in the window, a test's own answer in tests); that side answers with finish() or fail(), and the
// composer hears chosen() or failed(). Closing the choice without a file answers nothing.
class FileChooser : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    using QObject::QObject;

    Q_INVOKABLE void open() { emit openRequested(); }
    // An empty address means nothing was chosen; only files on this computer can be attached.
    Q_INVOKABLE void finish(const QUrl &file);
    Q_INVOKABLE void fail(const QString &description) { emit failed(description); }

signals:
    void openRequested();
    void chosen(const QString &path);
    void failed(const QString &description);
};

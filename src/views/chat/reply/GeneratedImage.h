#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The picture of a generated-image reply: the stored copy of the message's first attachment, and saving
// it as PNG where the user chose. The PNG is encoded and written atomically off the interface thread; a
// failure is kept in `saveError` for the reply to show.
class GeneratedImage : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant attachments READ attachments WRITE setAttachments NOTIFY attachmentsChanged)
    // The stored name of the picture, for the attachment picture provider; empty when it is not a picture.
    Q_PROPERTY(QString storedFileName READ storedFileName NOTIFY attachmentsChanged)
    Q_PROPERTY(QString fileName READ fileName NOTIFY attachmentsChanged)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY isSavingChanged)
    Q_PROPERTY(QString saveError READ saveError NOTIFY saveErrorChanged)

public:
    using QObject::QObject;

    QVariant attachments() const { return m_attachments; }
    void setAttachments(const QVariant &attachments);
    QString storedFileName() const;
    QString fileName() const;
    bool isSaving() const { return m_saving.isRunning(); }
    QString saveError() const { return m_saveError; }

    // Writes the picture to `destination` (a local file address); ignored while a save runs.
    Q_INVOKABLE void saveAs(const QUrl &destination);

signals:
    void attachmentsChanged();
    void isSavingChanged();
    void saveErrorChanged();
    void saved();

private:
    void setSaveError(const QString &error);
    void finishSave();

    QVariant m_attachments;
    QString m_saveError;
    QFutureWatcher<std::optional<QString>> m_saving;
};

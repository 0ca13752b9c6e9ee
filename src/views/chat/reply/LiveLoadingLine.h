#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The waiting line of the reply being typed: while a local runner's server starts (Ollama's included),
// that start's status line (or "Starting the local server…" before it has one); otherwise the chat's
// loading status. Empty for every other reply.
class LiveLoadingLine : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isActivelyTyping READ isActivelyTyping WRITE setIsActivelyTyping NOTIFY textChanged)
    Q_PROPERTY(QString loadingStatusText READ loadingStatusText WRITE setLoadingStatusText NOTIFY textChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)

public:
    explicit LiveLoadingLine(QObject *parent = nullptr);

    bool isActivelyTyping() const { return m_isActivelyTyping; }
    void setIsActivelyTyping(bool typing);
    QString loadingStatusText() const { return m_loadingStatusText; }
    void setLoadingStatusText(const QString &text);
    QString text() const;

signals:
    void textChanged();

private:
    bool m_isActivelyTyping = false;
    QString m_loadingStatusText;
};

#pragma once

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The title, icon and summary lines of a tool-results card, read once per change of its text.
class ToolResultsDigest : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString content READ content WRITE setContent NOTIFY contentChanged)
    Q_PROPERTY(QString title READ title NOTIFY contentChanged)
    Q_PROPERTY(QString icon READ icon NOTIFY contentChanged)
    Q_PROPERTY(QStringList summaryItems READ summaryItems NOTIFY contentChanged)

public:
    using QObject::QObject;

    QString content() const { return m_content; }
    void setContent(const QString &content);
    QString title() const;
    QString icon() const;
    QStringList summaryItems() const { return m_items; }

signals:
    void contentChanged();

private:
    QString m_content;
    QStringList m_items;
};

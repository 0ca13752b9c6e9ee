#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The model named over a reply: the user's nickname for it, else its display name, and its maker's brand.
// Follows changes of the nicknames.
class ModelAttribution : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString modelId READ modelId WRITE setModelId NOTIFY changed)
    Q_PROPERTY(QString modelName READ modelName WRITE setModelName NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString brand READ brand NOTIFY changed) // the brand's stored value

public:
    explicit ModelAttribution(QObject *parent = nullptr);

    QString modelId() const { return m_modelId; }
    void setModelId(const QString &modelId);
    QString modelName() const { return m_modelName; }
    void setModelName(const QString &modelName);
    QString name() const;
    QString brand() const;

signals:
    void changed();

private:
    QString m_modelId;
    QString m_modelName;
};

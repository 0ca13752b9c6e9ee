#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// How full the open chat makes the model's context window: the badge's label, its tint and its tooltip.
class ContextUsage : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int usedTokens READ usedTokens WRITE setUsedTokens NOTIFY changed)
    Q_PROPERTY(QVariant limitTokens READ limitTokens WRITE setLimitTokens NOTIFY changed) // null when unknown
    Q_PROPERTY(QString label READ label NOTIFY changed) // empty: no badge
    Q_PROPERTY(Tint tint READ tint NOTIFY changed)
    Q_PROPERTY(QString toolTip READ toolTip NOTIFY changed)

public:
    enum class Tint { Quiet, Warning, Critical }; // below 75 %, from 75 %, from 90 % of the limit
    Q_ENUM(Tint)

    using QObject::QObject;

    int usedTokens() const { return m_usedTokens; }
    void setUsedTokens(int tokens);
    QVariant limitTokens() const { return m_limitTokens; }
    void setLimitTokens(const QVariant &tokens);

    QString label() const;
    Tint tint() const;
    QString toolTip() const;

signals:
    void changed();

private:
    int limit() const { return m_limitTokens.isNull() ? 0 : m_limitTokens.toInt(); }

    int m_usedTokens = 0;
    QVariant m_limitTokens;
};

#pragma once

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// A waving label's text cut into user-perceived characters. Only the first ones wave: a long activity line
// animates its opening and shows the rest still, so the number of animated items stays small.
class WaveTextCharacters : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QStringList waving READ waving NOTIFY textChanged)
    Q_PROPERTY(QString still READ still NOTIFY textChanged)

public:
    static constexpr qsizetype wavingLimit = 60;

    using QObject::QObject;

    QString text() const { return m_text; }
    void setText(const QString &text);
    QStringList waving() const { return m_waving; }
    QString still() const { return m_still; }

signals:
    void textChanged();

private:
    QString m_text;
    QStringList m_waving;
    QString m_still;
};

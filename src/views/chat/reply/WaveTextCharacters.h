#pragma once

#include <QFont>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// A waving label's text cut into user-perceived characters. Only the first ones wave: a long activity line
// animates its opening and shows the rest still, so the number of animated items stays small. Given a
// maximum width, a text wider than that in `font` is cut at its end with "…" before it is split.
class WaveTextCharacters : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY textChanged)
    // Below zero: no limit.
    Q_PROPERTY(qreal maximumWidth READ maximumWidth WRITE setMaximumWidth NOTIFY textChanged)
    Q_PROPERTY(QStringList waving READ waving NOTIFY textChanged)
    Q_PROPERTY(QString still READ still NOTIFY textChanged)

public:
    static constexpr qsizetype wavingLimit = 60;

    using QObject::QObject;

    QString text() const { return m_text; }
    void setText(const QString &text);
    QFont font() const { return m_font; }
    void setFont(const QFont &font);
    qreal maximumWidth() const { return m_maximumWidth; }
    void setMaximumWidth(qreal width);
    QStringList waving() const { return m_waving; }
    QString still() const { return m_still; }

signals:
    void textChanged();

private:
    void split();

    QString m_text;
    QFont m_font;
    qreal m_maximumWidth = -1;
    QStringList m_waving;
    QString m_still;
};

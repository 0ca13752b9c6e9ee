#pragma once

#include "app/AppearanceSettings.h"

#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The point sizes of reply prose, after the font-size setting (small, medium, large).
class MarkdownTextSizes : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(qreal body READ body NOTIFY sizesChanged)
    Q_PROPERTY(qreal bulletDotInset READ bulletDotInset NOTIFY sizesChanged)
    Q_PROPERTY(qreal tableCell READ tableCell NOTIFY sizesChanged)
    Q_PROPERTY(qreal heading1 READ heading1 NOTIFY sizesChanged)
    Q_PROPERTY(qreal heading2 READ heading2 NOTIFY sizesChanged)
    Q_PROPERTY(qreal heading3 READ heading3 NOTIFY sizesChanged)
    Q_PROPERTY(qreal heading4 READ heading4 NOTIFY sizesChanged)
    // How far the first baseline of body text lies below its top: where list items set their dot.
    Q_PROPERTY(qreal bodyAscent READ bodyAscent NOTIFY sizesChanged)

public:
    explicit MarkdownTextSizes(AppearanceSettings &settings, QObject *parent = nullptr);
    static MarkdownTextSizes &shared();
    static MarkdownTextSizes *create(QQmlEngine *, QJSEngine *);

    qreal body() const { return pick(13, 15, 17); }
    qreal bulletDotInset() const { return pick(5.46, 6.3, 7.14); }
    qreal tableCell() const { return pick(12, 14, 16); }
    qreal heading1() const { return pick(21, 23, 25); }
    qreal heading2() const { return pick(18, 20, 22); }
    qreal heading3() const { return pick(15, 17, 19); }
    qreal heading4() const { return pick(14, 16, 18); }
    qreal bodyAscent() const;
    // Levels 4, 5 and 6 share one size.
    Q_INVOKABLE qreal headingSize(int level) const;
    // The height of one line of text in `font` as a text layout places lines, whole pixels.
    Q_INVOKABLE qreal lineHeight(const QFont &font) const;

signals:
    void sizesChanged();

private:
    qreal pick(qreal small, qreal medium, qreal large) const;

    AppearanceSettings &m_settings;
};

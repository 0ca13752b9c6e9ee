#pragma once

#include "views/chat/MarkdownBlockModel.h"

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class MarkdownText;
class QQuickHoverHandler;

// One run of reply prose: one row per parsed line, stacked without gaps (rows carry their own padding).
// A chat makes hundreds of these as it scrolls, so the block makes its rows of text itself, without the
// QML engine, each at the block's width so that its text is laid out once; only tables and rules come
// from QML. As the text grows, only the rows that changed are touched: earlier rows and their selections
// stay. One hover handler tells the row under the pointer, the only one that shows its selectable text.
class MarkdownBlockView : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged REQUIRED)

public:
    explicit MarkdownBlockView(QQuickItem *parent = nullptr);

    QString text() const { return m_model.text(); }
    void setText(const QString &text);

signals:
    void textChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    struct Row {
        QString kind;
        QQuickItem *item = nullptr;
        MarkdownText *text = nullptr; // none in a table, a rule or a spacer
    };

    Row makeRow(int index);
    QQuickItem *makeFromQml(const QString &file, const QVariantMap &properties);
    // Gives the row what the model holds for it.
    void fill(const Row &row, int index);
    void insertRows(int first, int last);
    void removeRows(int first, int last);
    void updateRows(int first, int last);
    void showHeadingFonts();
    void layOut();
    void tellPointer();

    MarkdownBlockModel m_model;
    QList<Row> m_rows;
    QQuickHoverHandler *m_hover;
    bool m_making = false;
};

#pragma once

#include "agent/MessageContentParser.h"
#include "views/chat/PositionalRowsModel.h"
#include "views/chat/reply/ReasoningExtractor.h"

#include <QtQml/qqmlregistration.h>

// The views of one assistant reply: its reasoning, and one row per block of its answer, routed to prose,
// code, a tool chip, a workspace file card, the "Thinking…" indicator of a streaming blank block, or
// nothing. The text is split once per change; rows are identified by position, and only rows whose block
// or streaming state changed are reported, so a streamed step touches the last block alone.
class ReplyBlockModel : public PositionalRowsModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool isTyping READ isTyping WRITE setIsTyping NOTIFY isTypingChanged)
    Q_PROPERTY(bool hasReasoning READ hasReasoning NOTIFY reasoningChanged)
    Q_PROPERTY(QString reasoning READ reasoning NOTIFY reasoningChanged)
    Q_PROPERTY(bool reasoningInProgress READ reasoningInProgress NOTIFY reasoningChanged)
    Q_PROPERTY(QString answer READ answer NOTIFY answerChanged)
    Q_PROPERTY(bool showsWaitingIndicator READ showsWaitingIndicator NOTIFY showsWaitingIndicatorChanged)

public:
    enum Role {
        KindRole = Qt::UserRole + 1, // "markdown", "code", "chip", "fileCard", "thinking" or "empty"
        TextRole,                    // markdown: the prose, untrimmed
        LanguageRole,                // code: the raw info line, empty when there is none
        CodeRole,                    // code and file card: the fence's content
        IsStreamingRole,
        PathRole,      // file card
        IconRole,      // "symbol": chip and file card, a symbol name
        LabelRole,     // chip
        LogoNameRole,  // chip: a service's shipped mark, empty when the icon is drawn
        SubtitleRole,  // file card
    };
    Q_ENUM(Role)

    using PositionalRowsModel::PositionalRowsModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString text() const { return m_text; }
    void setText(const QString &text);
    bool isTyping() const { return m_isTyping; }
    void setIsTyping(bool isTyping);

    bool hasReasoning() const { return m_extracted.reasoning.has_value(); }
    QString reasoning() const { return m_extracted.reasoning.value_or(QString()); }
    bool reasoningInProgress() const { return m_extracted.isInProgress; }
    QString answer() const { return m_extracted.answer; }
    // Typing, with neither reasoning nor blocks yet.
    bool showsWaitingIndicator() const { return m_showsWaitingIndicator; }

signals:
    void textChanged();
    void isTypingChanged();
    void reasoningChanged();
    void answerChanged();
    void showsWaitingIndicatorChanged();

private:
    struct Row {
        MessageBlock block; // refers to the text of m_extracted.answer
        bool isStreaming = false;
        QString kind;
        QString path;
        QString icon;
        QString label;
        QString logoName;
        QString subtitle;
    };

    static Row makeRow(const MessageBlock &block, bool isStreaming);
    void rebuild();

    QString m_text;
    bool m_isTyping = false;
    ReasoningExtractor::Result m_extracted;
    QList<Row> m_rows;
    bool m_showsWaitingIndicator = false;
};

#pragma once

#include "core/Conversation.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>

class ChatViewModel;

// What the share sheet does with its chat: the copy of the chat taken when the sheet opens, its first
// prompt for the preview, the Markdown for the clipboard, and the two file exports. An export is encoded
// off the interface thread, then `saveLocationWanted` asks the sheet for a file; the file is written off
// the interface thread, atomically, and a failure is kept in `failure` for the sheet to show.
class ShareChatExporter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *viewModel READ viewModel WRITE setViewModel NOTIFY conversationChanged)
    Q_PROPERTY(QString conversationId READ conversationId WRITE setConversationId NOTIFY conversationChanged)
    Q_PROPERTY(QString title READ title NOTIFY conversationChanged)
    Q_PROPERTY(QString firstUserPrompt READ firstUserPrompt NOTIFY conversationChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QVariant failure READ failureForView NOTIFY failureChanged)

public:
    enum class Format { Markdown, Json };
    Q_ENUM(Format)

    using QObject::QObject;

    QObject *viewModel() const;
    void setViewModel(QObject *viewModel);
    QString conversationId() const;
    void setConversationId(const QString &id);
    // Takes the chat as it is now; the sheet shows and exports this copy.
    void setConversation(const Conversation &conversation);

    QString title() const { return m_conversation ? m_conversation->title : QString(); }
    // The first message from the user, unchanged; the title when the user wrote none.
    QString firstUserPrompt() const;
    bool busy() const { return m_busy; }
    const std::optional<QString> &failure() const { return m_failure; }

    Q_INVOKABLE QString markdown() const;
    // Encodes the chat; then asks for a file with `saveLocationWanted`, or says nothing when it cannot be
    // encoded.
    Q_INVOKABLE void prepare(ShareChatExporter::Format format);
    // Writes what was prepared to the chosen file.
    Q_INVOKABLE void saveTo(const QUrl &file);

signals:
    void conversationChanged();
    void busyChanged();
    void failureChanged();
    void saveLocationWanted(const QString &suggestedName);
    void saved(const QString &path);

private:
    QVariant failureForView() const;
    void setBusy(bool busy);
    void setFailure(const std::optional<QString> &failure);
    void load();

    QPointer<ChatViewModel> m_viewModel;
    QString m_conversationId;
    std::optional<Conversation> m_conversation;
    QByteArray m_prepared;
    bool m_busy = false;
    std::optional<QString> m_failure;
};

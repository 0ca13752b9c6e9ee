#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class ChatViewModel;
Q_MOC_INCLUDE("app/ChatViewModel.h")

// What the chat composer shows and does, read from the chat view model it is given: whether there is
// something to send, the primary button's action, the field's placeholder, the setup hint, and the notices
// the composer itself writes (features not offered yet, a file chooser that failed).
class ComposerState : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(ChatViewModel *viewModel READ viewModel WRITE setViewModel NOTIFY viewModelChanged)
    // Text that is not only white space, or a pending attachment.
    Q_PROPERTY(bool hasContent READ hasContent NOTIFY hasContentChanged)
    // The pill shows the pending attachments' strip.
    Q_PROPERTY(bool hasPendingAttachments READ hasPendingAttachments NOTIFY hasPendingAttachmentsChanged)
    // Something to send and no reply generating.
    Q_PROPERTY(bool canSend READ canSend NOTIFY canSendChanged)
    // The primary button stops the reply while one is generating, else sends; disabled only when it can
    // do neither.
    Q_PROPERTY(bool primaryStops READ primaryStops NOTIFY primaryStopsChanged)
    Q_PROPERTY(bool primaryEnabled READ primaryEnabled NOTIFY primaryEnabledChanged)
    Q_PROPERTY(QString placeholder READ placeholder NOTIFY placeholderChanged)
    // No chat model is known: the composer says how to set up a provider.
    Q_PROPERTY(bool showsSetupHint READ showsSetupHint NOTIFY showsSetupHintChanged)

public:
    explicit ComposerState(QObject *parent = nullptr);

    ChatViewModel *viewModel() const;
    void setViewModel(ChatViewModel *viewModel);

    bool hasContent() const { return m_hasContent; }
    bool hasPendingAttachments() const { return m_hasPendingAttachments; }
    bool canSend() const { return m_canSend; }
    bool primaryStops() const { return m_primaryStops; }
    bool primaryEnabled() const { return m_primaryStops || m_hasContent; }
    QString placeholder() const { return m_placeholder; }
    bool showsSetupHint() const { return m_showsSetupHint; }

    // The send action of Return and of the primary button: starts a send when one can be sent. True when
    // it did (the field then goes back to one line).
    Q_INVOKABLE bool send();
    // The primary button: stops the running reply, else sends.
    Q_INVOKABLE void primaryAction();
    // A menu entry of a feature not offered yet.
    Q_INVOKABLE void showComingSoon(const QString &featureName);
    // The file chooser's answer: the chosen file is attached (its kind follows its content), a failure
    // becomes the notice.
    Q_INVOKABLE void attachChosenFile(const QString &path);
    Q_INVOKABLE void showChooserFailure(const QString &description);

signals:
    void viewModelChanged();
    void hasContentChanged();
    void hasPendingAttachmentsChanged();
    void canSendChanged();
    void primaryStopsChanged();
    void primaryEnabledChanged();
    void placeholderChanged();
    void showsSetupHintChanged();

private:
    void refreshContent();
    void refreshPlaceholder();
    void refreshSetupHint();
    QString currentPlaceholder() const;

    QPointer<ChatViewModel> m_viewModel;
    bool m_hasContent = false;
    bool m_hasPendingAttachments = false;
    bool m_canSend = false;
    bool m_primaryStops = false;
    QString m_placeholder;
    bool m_showsSetupHint = false;
};

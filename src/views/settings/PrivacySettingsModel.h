#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqml.h>
#include <optional>

class ChatViewModel;
class PersistedSwitch;

// The data actions of the Privacy page: export of every chat, import from an export, deleting everything,
// with the line that tells how the last import or a failed export went.
class PrivacySettingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *alwaysAllow READ alwaysAllow CONSTANT)
    Q_PROPERTY(QObject *webSearch READ webSearch CONSTANT)
    Q_PROPERTY(QString webSearchDetail READ webSearchDetail CONSTANT)
    Q_PROPERTY(QString websiteHost READ websiteHost CONSTANT)
    // Where the save panel proposes to write the export: "Ovri Chats.json" in the documents folder.
    Q_PROPERTY(QUrl suggestedExportFile READ suggestedExportFile CONSTANT)
    // The outcome of the last import, or why the last export failed; undefined when there is none.
    Q_PROPERTY(QVariant resultMessage READ resultMessage NOTIFY resultMessageChanged)

public:
    static inline const QString exportFileName = QStringLiteral("Ovri Chats.json");

    // On the shared chat view model and switches.
    explicit PrivacySettingsModel(QObject *parent = nullptr);
    PrivacySettingsModel(ChatViewModel &chat, PersistedSwitch &alwaysAllow, PersistedSwitch &webSearch,
                         QObject *parent = nullptr);

    QObject *alwaysAllow() const;
    QObject *webSearch() const;
    static QString webSearchDetail();
    static QString websiteHost();
    static QUrl suggestedExportFile();
    QVariant resultMessage() const;

    // Each returns at once; the file work runs off the main thread.
    Q_INVOKABLE void exportTo(const QUrl &file);
    Q_INVOKABLE void importFrom(const QUrl &file);
    Q_INVOKABLE void deleteEverything();
    Q_INVOKABLE void openWebsite() const;

    QCoro::Task<void> exportChats(QString path);
    QCoro::Task<void> importChats(QString path);

signals:
    void resultMessageChanged();

private:
    void setResultMessage(const std::optional<QString> &message);

    ChatViewModel &m_chat;
    PersistedSwitch &m_alwaysAllow;
    PersistedSwitch &m_webSearch;
    std::optional<QString> m_resultMessage;
};

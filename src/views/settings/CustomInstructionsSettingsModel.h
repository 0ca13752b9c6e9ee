#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

class ChatViewModel;

// The draft of the Custom Instructions page and its two actions: Save stores the draft trimmed, Clear
// stores nothing; either shows "Saved" for 1.6 seconds.
class CustomInstructionsSettingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString draft READ draft WRITE setDraft NOTIFY draftChanged)
    Q_PROPERTY(bool hasUnsavedChanges READ hasUnsavedChanges NOTIFY stateChanged)
    Q_PROPERTY(bool canClear READ canClear NOTIFY stateChanged)
    Q_PROPERTY(bool saved READ saved NOTIFY savedChanged)

public:
    static constexpr int savedShownMs = 1600;

    // On the shared chat view model; the draft starts as the stored instructions.
    explicit CustomInstructionsSettingsModel(QObject *parent = nullptr);
    CustomInstructionsSettingsModel(ChatViewModel &chat, QObject *parent = nullptr);

    const QString &draft() const { return m_draft; }
    void setDraft(const QString &draft);
    // The trimmed draft differs from what is stored (compared exactly).
    bool hasUnsavedChanges() const;
    bool canClear() const;
    bool saved() const { return m_saved; }

    Q_INVOKABLE void save();
    Q_INVOKABLE void clear();

signals:
    void draftChanged();
    void stateChanged();
    void savedChanged();

private:
    void flashSaved();
    void setSaved(bool saved);

    ChatViewModel &m_chat;
    QString m_draft;
    bool m_saved = false;
};

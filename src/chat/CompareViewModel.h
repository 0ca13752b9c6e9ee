#pragma once

#include "chat/CompareSlot.h"
#include "core/CancellationToken.h"

#include <QAbstractListModel>
#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

class HttpStream;

// A model comparison: one prompt, an optional system prompt, and two or three slots, each streaming one
// Tavo model's reply at the same time. As a list it holds the slots in display order (role "slot").
// Removing or replacing a slot, or destroying the comparison, stops that slot's request at once.
class CompareViewModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(QString prompt READ prompt WRITE setPrompt NOTIFY promptChanged)
    Q_PROPERTY(QString systemPrompt READ systemPrompt WRITE setSystemPrompt NOTIFY systemPromptChanged)
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY isRunningChanged)
    Q_PROPERTY(bool canRun READ canRun NOTIFY canRunChanged)
    Q_PROPERTY(int slotCount READ slotCount NOTIFY slotsChanged)
    Q_PROPERTY(QStringList slotModelIds READ slotModelIds NOTIFY slotsChanged)

public:
    static constexpr int maxSlots = 3;
    static constexpr int timeoutSeconds = 120;
    enum Role { SlotRole = Qt::UserRole + 1, ModelIdRole };

    explicit CompareViewModel(QObject *parent = nullptr);
    ~CompareViewModel() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QString &prompt() const { return m_prompt; }
    void setPrompt(const QString &prompt);
    const QString &systemPrompt() const { return m_systemPrompt; }
    void setSystemPrompt(const QString &systemPrompt);
    bool isRunning() const { return m_isRunning; }
    // A prompt that is not blank, two or three slots, no run in progress.
    bool canRun() const;
    int slotCount() const { return int(m_slots.size()); }
    QStringList slotModelIds() const;
    CompareSlot *slotAt(int index) const { return m_slots.value(index); }

    // Nothing with three slots or when a slot already asks this model.
    Q_INVOKABLE void addSlot(const QString &modelId);
    // Out of range: nothing.
    Q_INVOKABLE void removeSlot(int index);
    // A fresh slot for the model in that place, even when another slot asks the same model.
    Q_INVOKABLE void setSlotModel(int index, const QString &modelId);

    // Sends the trimmed prompt to every slot at once and returns when every slot's request has ended.
    // Does nothing with a blank prompt or fewer than two slots. Slots added meanwhile wait for the next run.
    QCoro::Task<void> run(QString apiKey);

signals:
    void promptChanged();
    void systemPromptChanged();
    void isRunningChanged();
    void canRunChanged();
    void slotsChanged();
    void runEnded();

private:
    QCoro::Task<void> stream(QPointer<CompareSlot> slot, QString prompt, QString apiKey, CancellationToken cancel);
    QCoro::Task<void> readEvents(HttpStream &reply, QPointer<CompareSlot> slot);
    QCoro::Task<void> readDocument(HttpStream &reply, QPointer<CompareSlot> slot);
    void streamEnded();
    void setIsRunning(bool running);
    void discard(CompareSlot *slot); // stops its request; deleted once the event loop gets to it
    void updateCanRun();

    QString m_prompt;
    QString m_systemPrompt;
    bool m_isRunning = false;
    bool m_canRun = false;
    QList<CompareSlot *> m_slots; // owned (children)
    QHash<CompareSlot *, CancellationToken> m_requests; // of slots whose request runs
    int m_runningStreams = 0;
    bool m_closing = false;
};

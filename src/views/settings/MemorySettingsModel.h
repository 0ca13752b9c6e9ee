#pragma once

#include "MemoryFactListModel.h"

#include <QAbstractListModel>
#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

class MemoryStore;

// The add field of the Memory page and the remembered facts as the page lists them; the switches and the
// backfill are read from the stores themselves.
class MemorySettingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString draft READ draft WRITE setDraft NOTIFY draftChanged)
    Q_PROPERTY(bool isAddDisabled READ isAddDisabled NOTIFY addStateChanged)
    Q_PROPERTY(bool isFull READ isFull NOTIFY factsChanged)
    // Why nothing more can be added while memory is full; empty otherwise.
    Q_PROPERTY(QString fullNotice READ fullNotice NOTIFY factsChanged)
    // The facts, newest first, with the roles factId and factText.
    Q_PROPERTY(QAbstractListModel *facts READ facts CONSTANT)
    // "3 REMEMBERED"
    Q_PROPERTY(QString countText READ countText NOTIFY factsChanged)

public:
    explicit MemorySettingsModel(QObject *parent = nullptr);
    MemorySettingsModel(MemoryStore &store, QObject *parent = nullptr);

    const QString &draft() const { return m_draft; }
    void setDraft(const QString &draft);
    bool isAddDisabled() const;
    bool isFull() const;
    QString fullNotice() const;
    MemoryFactListModel *facts() { return &m_facts; }
    QString countText() const;

    // Adds the draft as typed (the store trims it); on success empties the draft and returns true.
    Q_INVOKABLE bool addDraft();
    Q_INVOKABLE void removeFact(const QString &id);
    Q_INVOKABLE void clearAll();

signals:
    void draftChanged();
    void addStateChanged();
    void factsChanged();

private:
    MemoryStore &m_store;
    QString m_draft;
    MemoryFactListModel m_facts;
};

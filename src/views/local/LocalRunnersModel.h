#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class LocalAIManager;

// The local runners as the install sheet and the missing-runner cards show them: each with its
// presentation, whether it is installed and its install command; copying a command and looking again.
class LocalRunnersModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // {backend, name, tagline, icon, accent, installed, command, missingText, addModelPlaceholder,
    // addModelNote} in the runners' order.
    Q_PROPERTY(QVariantList runners READ runners NOTIFY runnersChanged)
    // The runner whose command was copied on the sheet in the last 1.5 seconds, else empty.
    Q_PROPERTY(QString copiedBackend READ copiedBackend NOTIFY copiedBackendChanged)

public:
    static constexpr int copiedForMs = 1500;

    explicit LocalRunnersModel(QObject *parent = nullptr);
    LocalRunnersModel(LocalAIManager &manager, QObject *parent = nullptr);

    QVariantList runners() const;
    const QString &copiedBackend() const { return m_copiedBackend; }

    // One runner's entry of `runners` by its raw value; empty for an unknown one.
    Q_INVOKABLE QVariantMap runner(const QString &backend) const;
    // Puts the runner's install command on the clipboard and shows "Copied" on its card for 1.5 seconds.
    Q_INVOKABLE void copyCommand(const QString &backend);
    // The same without feedback (the missing-runner card).
    Q_INVOKABLE void copyCommandQuietly(const QString &backend) const;
    Q_INVOKABLE void checkAgain();

signals:
    void runnersChanged();
    void copiedBackendChanged();

private:
    LocalAIManager &m_manager;
    QString m_copiedBackend;
};

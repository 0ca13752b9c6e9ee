#pragma once

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class CompareViewModel;

// Whether the Tavo key is stored, asked of the keyring off the main thread (again whenever a key of that
// account is saved or deleted; the latest answer wins), and the run of a comparison with that key: a run
// starts only when a key is stored at the time of the click.
class TavoKeyLookup : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasKey READ hasKey NOTIFY hasKeyChanged)

public:
    static inline const QString account = QStringLiteral("tavodevs-api-key");

    explicit TavoKeyLookup(QObject *parent = nullptr);

    bool hasKey() const { return m_hasKey; }
    // Asks the keyring again.
    Q_INVOKABLE void refresh();
    // Looks the key up again; with a key, and while the comparison can run, starts its run.
    Q_INVOKABLE void run(CompareViewModel *comparison);

signals:
    void hasKeyChanged();

private:
    QCoro::Task<std::optional<QString>> lookUp();
    QCoro::Task<void> refreshing();
    QCoro::Task<void> running(CompareViewModel *comparison);
    void setHasKey(bool hasKey);

    bool m_hasKey = false;
    // Counts the lookups started, so that an older answer arriving late changes nothing.
    quint64 m_lookups = 0;
};

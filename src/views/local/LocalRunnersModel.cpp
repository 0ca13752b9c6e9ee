/*
 * Turns what the manager and the presentation helpers know about each local runner into maps for
 * QML, and puts install commands on the clipboard. Nothing about a runner is stored here: `runner`
 * reads it afresh on each call, and the manager's installedChanged is passed on as runnersChanged
 * so that the list is read again. The only state is which command was copied last, set by
 * `copyCommand` and cleared by its timer.
 */
#include "LocalRunnersModel.h"

#include "local/LocalAIManager.h"
#include "local/LocalBackendPresentation.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>

LocalRunnersModel::LocalRunnersModel(QObject *parent)
    : LocalRunnersModel(LocalAIManager::shared(), parent)
{
}

LocalRunnersModel::LocalRunnersModel(LocalAIManager &manager, QObject *parent)
    : QObject(parent)
    , m_manager(manager)
{
    connect(&m_manager, &LocalAIManager::installedChanged, this, &LocalRunnersModel::runnersChanged);
}

QVariantList LocalRunnersModel::runners() const
{
    QVariantList list;
    for (const LocalBackend backend : allLocalBackends)
        list.append(runner(rawValue(backend)));
    return list;
}

QVariantMap LocalRunnersModel::runner(const QString &raw) const
{
    // An unknown raw value gives an empty map, so a caller must allow for missing keys.
    const std::optional<LocalBackend> backend = localBackendFromRawValue(raw);
    if (!backend)
        return {};
    return {{"backend", raw},
            {"name", displayName(*backend)},
            {"tagline", LocalBackendPresentation::tagline(*backend)},
            {"icon", LocalBackendPresentation::iconName(*backend)},
            {"accent", LocalBackendPresentation::accentHex(*backend)},
            {"installed", m_manager.installed().contains(*backend)},
            {"command", installCommand(*backend)},
            {"missingText", LocalBackendPresentation::missingRunnerText(*backend)},
            {"addModelPlaceholder", LocalBackendPresentation::addModelPlaceholder(*backend)},
            {"addModelNote", LocalBackendPresentation::addModelNote(*backend)}};
}

void LocalRunnersModel::copyCommand(const QString &backend)
{
    // Checked before anything changes, so an unknown runner leaves both the clipboard and the
    // "Copied" mark as they were.
    if (!localBackendFromRawValue(backend))
        return;
    copyCommandQuietly(backend);
    if (m_copiedBackend != backend) {
        m_copiedBackend = backend;
        emit copiedBackendChanged();
    }
    // Each copy ends its own "Copied"; one copied later in the meantime is left alone.
    QTimer::singleShot(copiedForMs, this, [this, backend] {
        if (m_copiedBackend == backend) {
            m_copiedBackend.clear();
            emit copiedBackendChanged();
        }
    });
}

void LocalRunnersModel::copyCommandQuietly(const QString &backend) const
{
    if (const std::optional<LocalBackend> found = localBackendFromRawValue(backend))
        QGuiApplication::clipboard()->setText(installCommand(*found));
}

void LocalRunnersModel::checkAgain()
{
    // Gives no answer of its own; the page hears of a change through installedChanged, connected
    // in the constructor.
    m_manager.detectInstalledBackends();
}

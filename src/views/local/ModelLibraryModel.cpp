/*
 * Holds the state behind the Models page: the curated Ollama list narrowed by the search text, a
 * typed name that can be pulled directly, the models on this computer, and the deletion waiting
 * for its confirmation. A new search text goes both to `rebuildCurated` and to the Hugging Face
 * search. The manager's signals rebuild the local records and the rows, while `ollamaRowState`
 * works out a row on demand and `bumpRevision` tells that its inputs changed. Registry look-ups
 * are coroutines that drop their answer when the page is gone, and the typed name's also when a
 * newer name has replaced it.
 */
#include "ModelLibraryModel.h"

#include "FitBadgeValues.h"
#include "LocalModelDeletion.h"
#include "local/LocalAIManager.h"
#include "local/LocalBackendPresentation.h"
#include "local/ModelLibraryText.h"

#include <QPointer>
#include <algorithm>

namespace {
const QString ollamaSource = QStringLiteral("ollama");
const QString huggingFaceSource = QStringLiteral("huggingFace");
constexpr int customPullWaitMs = 500;
// Each change of the text restarts the wait: changes at 0, 100 and 200 ms lead to one search, at
// 600 ms.
constexpr int searchWaitMs = 400;
} // namespace

ModelLibraryModel::ModelLibraryModel(QObject *parent)
    : ModelLibraryModel(LocalAIManager::shared(), parent)
{
}

ModelLibraryModel::ModelLibraryModel(LocalAIManager &manager, QObject *parent)
    : QObject(parent)
    , m_manager(manager)
    , m_machine(ModelFitEstimator::thisMachine())
{
    m_customPullWait.setSingleShot(true);
    m_customPullWait.setInterval(customPullWaitMs);
    connect(&m_customPullWait, &QTimer::timeout, this, [this] {
        // Name and generation are read when the timer fires, so they belong to the name that
        // started the last wait.
        QCoro::connect(lookUpCustomPull(m_customPullName, m_customPullGeneration), this, [] {});
    });
    m_searchWait.setSingleShot(true);
    m_searchWait.setInterval(searchWaitMs);
    connect(&m_searchWait, &QTimer::timeout, this,
            [this] { QCoro::connect(runSearch(m_pendingQuery, m_searchGeneration), this, [] {}); });

    // All three are needed: a model added or deleted changes the local records, the chat or
    // download action of the Ollama rows and the downloadedId of the Hugging Face rows.
    connect(&m_manager, &LocalAIManager::modelsChanged, this, [this] {
        rebuildLocalRecords();
        bumpRevision();
        refreshHFRows();
    });
    connect(&m_manager, &LocalAIManager::installedChanged, this, [this] {
        bumpRevision();
        emit hfChanged();
    });
    connect(&m_manager, &LocalAIManager::pullChanged, this, &ModelLibraryModel::bumpRevision);
    connect(&m_manager, &LocalAIManager::hfDownloadsChanged, this, &ModelLibraryModel::refreshHFRows);
    rebuildCurated();
    rebuildLocalRecords();
}

void ModelLibraryModel::appear()
{
    m_machine = ModelFitEstimator::thisMachine();
    m_manager.detectInstalledBackends();
    QCoro::connect(m_manager.refreshOllamaModels(true), &m_manager, [] {});
    // Specs of the "Popular" models are asked for straight away; those of another category wait
    // until toggleCategory opens it.
    QStringList popular;
    for (const CuratedOllamaModel &model : LocalAIManager::curatedCatalog().models) {
        if (model.category == QLatin1String("Popular"))
            popular.append(model.name);
    }
    prefetchOllamaSpecs(popular);
}

void ModelLibraryModel::setSource(const QString &source)
{
    if (source != ollamaSource && source != huggingFaceSource)
        return;
    if (source != m_source) {
        m_source = source;
        emit sourceChanged();
    }
    // Also runs for an unchanged source. With Ollama chosen it only cancels what is waiting or
    // under way; with Hugging Face it starts the search for the text already typed.
    runSearchIfNeeded();
}

void ModelLibraryModel::setSearchText(const QString &text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    emit searchTextChanged();
    rebuildCurated();
    runSearchIfNeeded();
}

QString ModelLibraryModel::searchPlaceholder() const
{
    if (m_source == huggingFaceSource)
        return QStringLiteral("Search Hugging Face…");
    return QStringLiteral("Any name from %1/library…").arg(ollamaHost());
}

bool ModelLibraryModel::ollamaInstalled() const
{
    return m_manager.installed().contains(LocalBackend::ollama);
}

int ModelLibraryModel::catalogueCount() const
{
    return int(LocalAIManager::curatedCatalog().models.size());
}

QString ModelLibraryModel::footnote() const
{
    return QStringLiteral("%1 open models across every major maker — type any other %2/library name above to download it directly.")
        .arg(catalogueCount())
        .arg(ollamaHost());
}

QString ModelLibraryModel::ollamaHost()
{
    return QLatin1String(LocalBackendPresentation::ollamaHost);
}

QString ModelLibraryModel::huggingFaceHost()
{
    return QLatin1String(LocalBackendPresentation::huggingFaceHost);
}

QString ModelLibraryModel::brandFor(const QString &name)
{
    const std::optional<ProviderBrand> brand = LocalAIManager::guessBrand(name);
    return brand ? rawValue(*brand) : QString();
}

void ModelLibraryModel::setShowingInstallGuide(bool showing)
{
    if (showing == m_showingInstallGuide)
        return;
    m_showingInstallGuide = showing;
    emit showingInstallGuideChanged();
}

void ModelLibraryModel::bumpRevision()
{
    // Rows are not stored, so there is nothing to compare: whatever ollamaRowState reads, be it
    // specs, sizes or the state of a pull, a change to it has to end here for the rows to be
    // worked out again.
    ++m_revision;
    emit rowsChanged();
}

// ---- Ollama library ----------------------------------------------------------------------------------------

void ModelLibraryModel::rebuildCurated()
{
    const CuratedCatalog &catalog = LocalAIManager::curatedCatalog();
    const QString trimmed = ModelLibraryText::trimBlanks(m_searchText);
    const bool searching = !trimmed.isEmpty();
    QVariantList sections;
    for (const ModelLibraryText::CuratedGroup &group : ModelLibraryText::groupCurated(catalog, m_searchText)) {
        // A search opens each group it leaves and takes away the toggle, but does not touch
        // m_expandedCategories, so the groups opened earlier are open again once the field is
        // cleared.
        const bool expanded = searching || m_expandedCategories.contains(group.category);
        QVariantList models;
        // A closed group sends no models; its count still gives the full number.
        if (expanded) {
            for (const CuratedOllamaModel *model : group.models) {
                models.append(QVariantMap{{"name", model->name},
                                          {"approxSize", model->approxSize},
                                          {"blurb", model->blurb},
                                          {"brand", model->brand ? rawValue(*model->brand) : QString()},
                                          {"sizeBytes", model->sizeBytes}});
            }
        }
        sections.append(QVariantMap{{"category", group.category},
                                    {"count", int(group.models.size())},
                                    {"expanded", expanded},
                                    {"canToggle", !searching},
                                    {"models", models}});
    }
    m_curatedSections = sections;
    emit curatedChanged();

    // The typed name is offered as a pull of its own only if no curated model has exactly that
    // name. If the catalogue holds "abc" but not "ab", typing " abc " gives no custom name, while
    // "ab" gives "ab".
    const bool curatedName = std::any_of(catalog.models.cbegin(), catalog.models.cend(),
                                         [&trimmed](const CuratedOllamaModel &model) { return model.name == trimmed; });
    const QString customName = curatedName ? QString() : trimmed;
    // Compared after trimming, so an added blank does not start the look-up again.
    if (customName != m_customPullName) {
        m_customPullName = customName;
        customNameChanged();
        emit curatedChanged();
    }
}

void ModelLibraryModel::toggleCategory(const QString &category)
{
    if (!ModelLibraryText::trimBlanks(m_searchText).isEmpty())
        return;
    // `remove` tells whether the category was in the set: if so, it was open and is now closed,
    // and no specs are needed.
    if (m_expandedCategories.remove(category)) {
        rebuildCurated();
        return;
    }
    m_expandedCategories.insert(category);
    rebuildCurated();
    QStringList names;
    for (const CuratedOllamaModel &model : LocalAIManager::curatedCatalog().models) {
        if (model.category == category)
            names.append(model.name);
    }
    prefetchOllamaSpecs(names);
}

void ModelLibraryModel::searchFamily(const QString &name)
{
    setSearchText(ModelLibraryText::baseName(name));
}

void ModelLibraryModel::customNameChanged()
{
    // Each new name starts its wait again; the look-up of an abandoned name never runs or never lands.
    ++m_customPullGeneration;
    m_customPullWait.stop();
    // Dropped at once, so that the new name's row does not show the old name's fit.
    m_customPullSize.reset();
    // Set from the start of the wait rather than of the request, so the row shows its loading mark
    // the whole time. An empty name starts nothing.
    m_isCheckingCustomPullSize = !m_customPullName.isEmpty();
    if (m_isCheckingCustomPullSize)
        m_customPullWait.start();
    bumpRevision();
}

QCoro::Task<void> ModelLibraryModel::lookUpCustomPull(QString name, int generation)
{
    QPointer<ModelLibraryModel> self(this);
    // Both run at once; the size is awaited first.
    QCoro::Task<std::optional<qint64>> sizeLookup = OllamaRegistry::fetchSize(name);
    QCoro::Task<std::optional<OllamaModelSpecs>> specsLookup = OllamaRegistry::fetchSpecs(name);
    const std::optional<qint64> size = co_await std::move(sizeLookup);
    const std::optional<OllamaModelSpecs> specs = co_await std::move(specsLookup);
    if (!self || generation != m_customPullGeneration)
        co_return;
    m_customPullSize = size;
    if (specs)
        m_ollamaSpecs.insert(name, *specs);
    m_isCheckingCustomPullSize = false;
    bumpRevision();
}

void ModelLibraryModel::prefetchOllamaSpecs(const QStringList &names)
{
    for (const QString &name : names) {
        if (m_ollamaSpecs.contains(name) || m_ollamaSpecsFetching.contains(name))
            continue;
        m_ollamaSpecsFetching.insert(name);
        QCoro::connect(lookUpSpecs(name), this, [] {});
    }
}

QCoro::Task<void> ModelLibraryModel::lookUpSpecs(QString name)
{
    QPointer<ModelLibraryModel> self(this);
    const std::optional<OllamaModelSpecs> specs = co_await OllamaRegistry::fetchSpecs(name);
    if (!self)
        co_return;
    // No generation is needed, as specs are filed by name and stay right whatever has been typed
    // since. The name leaves the fetching set even without specs, so that a later prefetch can ask
    // again.
    m_ollamaSpecsFetching.remove(name);
    if (specs) {
        m_ollamaSpecs.insert(name, *specs);
        bumpRevision();
    }
}

QVariantMap ModelLibraryModel::ollamaRowState(const QString &name, qint64 sizeBytes) const
{
    // A negative size marks the row of a typed name, whose real size comes from lookUpCustomPull.
    // A curated row passed 4000000000 bytes is judged at once, while a row passed -1 shows the
    // loading mark until its look-up has ended.
    const bool isCustom = sizeBytes < 0;
    const std::optional<QString> installedId = m_manager.installedOllamaModelId(name);
    const bool beingPulled = m_manager.pullingModelName() == name;
    // A pull started here that failed tells why on its row until the next pull starts.
    const bool failed = !beingPulled && !installedId && m_failedPull && m_failedPull->name == name;
    // A running pull speaks first, then a failure kept by `pull`; otherwise the status is empty,
    // which lets the specs line through below.
    const QString status = beingPulled && m_manager.pullStatus() ? *m_manager.pullStatus()
                         : failed                              ? m_failedPull->reason
                                                               : QString();

    // An installed model offers its chat even while its name is being pulled again. One pull runs
    // at a time, so downloadEnabled is false on each row during a pull, whichever model it is for.
    // A fraction of -1 means that no progress is known.
    QVariantMap state{{"action", installedId ? "chat" : beingPulled ? "pulling" : "download"},
                      {"chatId", installedId.value_or(QString())},
                      {"downloadEnabled", !m_manager.isPulling()},
                      {"status", status},
                      {"failed", failed},
                      {"fraction", beingPulled && m_manager.pullFraction() ? *m_manager.pullFraction() : -1.0},
                      {"fit", QVariant()},
                      {"fitLoading", false}};

    if (status.isEmpty()) {
        const auto specs = m_ollamaSpecs.constFind(name);
        if (specs != m_ollamaSpecs.cend()) {
            const std::optional<QString> line = ModelLibraryText::specsLine(specs->paramSize, specs->quantization,
                                                                            specs->family, std::nullopt);
            state.insert("specs", line.value_or(QString()));
        }
    }

    if (beingPulled)
        return state;
    if (isCustom) {
        if (m_customPullSize)
            state.insert("fit", fitBadgeValues(ModelFitEstimator::assess(*m_customPullSize, LocalBackend::ollama, m_machine)));
        else
            state.insert("fitLoading", m_isCheckingCustomPullSize);
    } else if (!installedId) {
        state.insert("fit", fitBadgeValues(ModelFitEstimator::assess(sizeBytes, LocalBackend::ollama, m_machine)));
    }
    return state;
}

void ModelLibraryModel::pull(const QString &name)
{
    if (m_manager.isPulling())
        return;
    if (m_failedPull) {
        m_failedPull.reset();
        bumpRevision();
    }
    // The pull runs on when the page goes; only a page still shown turns its model into a chat, or shows
    // why it failed.
    LocalAIManager *manager = &m_manager;
    QCoro::connect(m_manager.pullOllamaModel(name), this, [this, manager, name](bool downloaded) {
        // Whether the model is installed now decides first, whatever the pull returned. A failure
        // is kept only if the model is missing and the pull returned false.
        if (const std::optional<QString> id = manager->installedOllamaModelId(name)) {
            emit startChatRequested(*id);
        } else if (!downloaded) {
            // The reason is copied because the manager's status moves on with the next pull;
            // ollamaRowState shows it on the row of this name only.
            m_failedPull = FailedPull{name, manager->pullStatus().value_or(QString())};
            bumpRevision();
        }
    });
}

// ---- Models on this computer -------------------------------------------------------------------------------

void ModelLibraryModel::rebuildLocalRecords()
{
    QVariantList rows;
    const QList<LocalModelRecord> records = m_manager.ollamaModels() + m_manager.userModels();
    for (const LocalModelRecord &record : records) {
        QString link;
        QString linkTarget;
        QString linkTip;
        // An Ollama model links by its request id. Any other gets a link only if a repository can
        // be told from its record; otherwise the three link fields stay empty.
        if (record.backend == LocalBackend::ollama) {
            link = QStringLiteral("ollama");
            linkTarget = record.requestModelId;
            linkTip = QStringLiteral("Open %1 on %2").arg(record.displayName, ollamaHost());
        } else if (const std::optional<QString> repo = ModelLibraryText::huggingFaceRepo(record)) {
            link = QStringLiteral("huggingFace");
            linkTarget = *repo;
            linkTip = QStringLiteral("Open %1 on %2").arg(record.displayName, huggingFaceHost());
        }
        rows.append(QVariantMap{
            {"id", record.id},
            {"displayName", record.displayName},
            {"line", displayName(record.backend) + QStringLiteral(" · ") + record.detail},
            {"specs", ModelLibraryText::specsLine(record.paramSize, record.quantization, record.family, record.contextLength)
                          .value_or(QString())},
            {"brand", brandFor(record.requestModelId)},
            {"link", link},
            {"linkTarget", linkTarget},
            {"linkTip", linkTip},
        });
    }
    // A change of the manager's models may leave these rows as they were; comparing first spares
    // the page a needless reload of the list.
    if (rows != m_localRecords) {
        m_localRecords = rows;
        emit localRecordsChanged();
    }
}

void ModelLibraryModel::startChat(const QString &modelId)
{
    emit startChatRequested(modelId);
}

void ModelLibraryModel::openOllamaLibraryPage(const QString &name)
{
    if (const QUrl url = ModelLibraryText::ollamaLibraryPage(name); url.isValid())
        emit openPageRequested(url);
}

void ModelLibraryModel::openHuggingFacePage(const QString &repo)
{
    if (const QUrl url = ModelLibraryText::huggingFacePage(repo); url.isValid())
        emit openPageRequested(url);
}

void ModelLibraryModel::requestDeletion(const QString &recordId)
{
    // Only remembers the record; nothing is deleted before confirmDeletion. A new request takes
    // the place of one still waiting.
    m_pendingDeletion = m_manager.record(recordId);
    emit pendingDeletionChanged();
}

QString ModelLibraryModel::deletionMessage() const
{
    return m_pendingDeletion ? ModelLibraryText::deletionMessage(*m_pendingDeletion) : QString();
}

void ModelLibraryModel::confirmDeletion()
{
    if (!m_pendingDeletion)
        return;
    // Copied first because cancelDeletion empties m_pendingDeletion. As the request is closed
    // before the deletion starts, a second confirmation finds nothing pending and returns.
    const LocalModelRecord record = *m_pendingDeletion;
    cancelDeletion();
    deleteLocalModel(m_manager, record);
}

void ModelLibraryModel::cancelDeletion()
{
    if (!m_pendingDeletion)
        return;
    m_pendingDeletion.reset();
    emit pendingDeletionChanged();
}

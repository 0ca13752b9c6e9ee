#pragma once

#include "HuggingFaceResultRows.h"
#include "local/HuggingFaceLookups.h"
#include "local/LocalModelRecord.h"
#include "local/ModelFitEstimator.h"
#include "local/OllamaRegistry.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QTimer>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>

class LocalAIManager;

// The state of the Models page: which library it shows and what the search field holds, the curated
// Ollama catalogue grouped and filtered by that text, the typed name's registry look-up, the Hugging Face
// search with its sizes and quantisation choices, the models on this computer and the deletion waiting
// for its confirmation. Every action goes to the shared local AI manager; a pull or download that ends in
// a new model asks for a chat with it only while the page still exists.
class ModelLibraryModel : public QObject {
    Q_OBJECT
    QML_ELEMENT

    // "ollama" or "huggingFace".
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(QString searchPlaceholder READ searchPlaceholder NOTIFY sourceChanged)
    Q_PROPERTY(bool ollamaInstalled READ ollamaInstalled NOTIFY rowsChanged)

    // The curated categories to show: {category, count, expanded, models: [{name, approxSize, blurb, brand,
    // sizeBytes}]} (models only for expanded ones).
    Q_PROPERTY(QVariantList curatedSections READ curatedSections NOTIFY curatedChanged)
    Q_PROPERTY(int catalogueCount READ catalogueCount CONSTANT)
    Q_PROPERTY(QString footnote READ footnote CONSTANT)
    // The web sites the rows name and link to.
    Q_PROPERTY(QString ollamaHost READ ollamaHost CONSTANT)
    Q_PROPERTY(QString huggingFaceHost READ huggingFaceHost CONSTANT)
    // The typed name the custom pull row offers; empty while the row is not shown.
    Q_PROPERTY(QString customPullName READ customPullName NOTIFY curatedChanged)
    Q_PROPERTY(bool isCheckingCustomPullSize READ isCheckingCustomPullSize NOTIFY rowsChanged)

    // "gguf" or "mlx".
    Q_PROPERTY(QString hfFormat READ hfFormat NOTIFY hfChanged)
    Q_PROPERTY(bool isSearchingHF READ isSearchingHF NOTIFY hfChanged)
    Q_PROPERTY(bool isShowingTrending READ isShowingTrending NOTIFY hfChanged)
    Q_PROPERTY(bool isLoadingTrending READ isLoadingTrending NOTIFY hfChanged)
    // What the Hugging Face section shows under its toggle: "missing", "loading", "results", "nothing" or
    // "noMatch".
    Q_PROPERTY(QString hfBody READ hfBody NOTIFY hfChanged)
    // The runner the chosen format needs ("llamaCpp" or "mlx").
    Q_PROPERTY(QString hfRunner READ hfRunner NOTIFY hfChanged)
    // The listed repositories, a row each.
    Q_PROPERTY(HuggingFaceResultRows *hfRows READ hfRows CONSTANT)
    Q_PROPERTY(QString hfHeader READ hfHeader NOTIFY hfChanged)
    Q_PROPERTY(QString hfNote READ hfNote NOTIFY hfChanged)
    Q_PROPERTY(QString noMatchText READ noMatchText NOTIFY hfChanged)

    // The repository whose quantisation picker is open, else empty; its files ({path, label, size}) or
    // undefined while they load.
    Q_PROPERTY(QString quantPickerRepo READ quantPickerRepo NOTIFY quantPickerChanged)
    Q_PROPERTY(QVariant quantOptions READ quantOptions NOTIFY quantPickerChanged)

    // The models on this computer: {id, displayName, line, specs, brand, link ("ollama",
    // "huggingFace" or empty), linkTarget, linkTip}.
    Q_PROPERTY(QVariantList localRecords READ localRecords NOTIFY localRecordsChanged)
    // Changes whenever an Ollama row's state may have changed (pulls, specs, installed models).
    Q_PROPERTY(int revision READ revision NOTIFY rowsChanged)

    Q_PROPERTY(bool hasPendingDeletion READ hasPendingDeletion NOTIFY pendingDeletionChanged)
    Q_PROPERTY(QString deletionMessage READ deletionMessage NOTIFY pendingDeletionChanged)
    Q_PROPERTY(bool showingInstallGuide READ showingInstallGuide WRITE setShowingInstallGuide NOTIFY showingInstallGuideChanged)

public:
    // On the shared manager.
    explicit ModelLibraryModel(QObject *parent = nullptr);
    ModelLibraryModel(LocalAIManager &manager, QObject *parent = nullptr);

    QString source() const { return m_source; }
    void setSource(const QString &source);
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    QString searchPlaceholder() const;
    bool ollamaInstalled() const;

    const QVariantList &curatedSections() const { return m_curatedSections; }
    int catalogueCount() const;
    QString footnote() const;
    static QString ollamaHost();
    static QString huggingFaceHost();
    const QString &customPullName() const { return m_customPullName; }
    bool isCheckingCustomPullSize() const { return m_isCheckingCustomPullSize; }
    std::optional<qint64> customPullSize() const { return m_customPullSize; }
    const QSet<QString> &expandedCategories() const { return m_expandedCategories; }
    const QHash<QString, OllamaModelSpecs> &ollamaSpecs() const { return m_ollamaSpecs; }
    const QSet<QString> &ollamaSpecsFetching() const { return m_ollamaSpecsFetching; }

    QString hfFormat() const;
    bool isSearchingHF() const { return m_isSearchingHF; }
    bool isShowingTrending() const { return m_isShowingTrending; }
    bool isLoadingTrending() const { return m_isLoadingTrending; }
    QString hfBody() const;
    QString hfRunner() const;
    HuggingFaceResultRows *hfRows() { return &m_hfRows; }
    const QList<HFSearchResult> &hfResultList() const { return m_hfResults; }
    QString hfHeader() const;
    QString hfNote() const;
    QString noMatchText() const;
    const QHash<QString, qint64> &hfSizes() const { return m_hfSizes; }
    const QSet<QString> &hfSizesFetching() const { return m_hfSizesFetching; }

    const QString &quantPickerRepo() const { return m_quantPickerRepo; }
    QVariant quantOptions() const;

    const QVariantList &localRecords() const { return m_localRecords; }
    int revision() const { return m_revision; }
    bool hasPendingDeletion() const { return m_pendingDeletion.has_value(); }
    QString deletionMessage() const;
    bool showingInstallGuide() const { return m_showingInstallGuide; }
    void setShowingInstallGuide(bool showing);

    // What the page does each time it comes on screen: finds the runners, reads Ollama's models (starting
    // its server when needed) and asks for the specs of the "Popular" models.
    Q_INVOKABLE void appear();

    // ---- Ollama library
    Q_INVOKABLE void toggleCategory(const QString &category);
    // A curated model's size button: the search text becomes its family name.
    Q_INVOKABLE void searchFamily(const QString &name);
    // {action: "chat"|"pulling"|"download", chatId, downloadEnabled, status (of the pull, or why the last pull
    // started here failed), failed, fraction (-1 when unknown), specs,
    // fit ({verdict, symbol, headline, detail} or null), fitLoading} of a curated row (`sizeBytes` its size)
    // or of the custom pull row (`sizeBytes` -1).
    Q_INVOKABLE QVariantMap ollamaRowState(const QString &name, qint64 sizeBytes) const;
    Q_INVOKABLE void pull(const QString &name);
    // The raw value of the brand a model name suggests, or empty.
    Q_INVOKABLE static QString brandFor(const QString &name);
    void prefetchOllamaSpecs(const QStringList &names);

    // ---- Hugging Face library
    Q_INVOKABLE void chooseFormat(const QString &format);
    Q_INVOKABLE void downloadHF(const QString &repo);
    Q_INVOKABLE void cancelHFDownload(const QString &repo);
    Q_INVOKABLE void openQuantPicker(const QString &repo);
    Q_INVOKABLE void closeQuantPicker();
    Q_INVOKABLE void chooseQuant(const QString &path);

    // ---- Models on this computer, links and chats
    Q_INVOKABLE void startChat(const QString &modelId);
    Q_INVOKABLE void openOllamaLibraryPage(const QString &name);
    Q_INVOKABLE void openHuggingFacePage(const QString &repo);
    Q_INVOKABLE void requestDeletion(const QString &recordId);
    Q_INVOKABLE void confirmDeletion();
    Q_INVOKABLE void cancelDeletion();

signals:
    void sourceChanged();
    void searchTextChanged();
    void curatedChanged();
    void hfChanged();
    void quantPickerChanged();
    void localRecordsChanged();
    void rowsChanged();
    void pendingDeletionChanged();
    void showingInstallGuideChanged();
    // A chat with this model is asked for (a Chat button, or a finished download while the page is shown).
    void startChatRequested(const QString &modelId);
    // A model's web page is to be shown in the model-page window.
    void openPageRequested(const QUrl &url);

private:
    void rebuildCurated();
    void rebuildLocalRecords();
    void bumpRevision();
    void customNameChanged();
    QCoro::Task<void> lookUpCustomPull(QString name, int generation);
    QCoro::Task<void> lookUpSpecs(QString name);

    void runSearchIfNeeded();
    void loadTrendingIfNeeded();
    void cancelSearch();
    QCoro::Task<void> runSearch(QString query, int generation);
    QCoro::Task<void> loadTrending(int generation);
    void setHFResults(QList<HFSearchResult> results, int generation);
    HuggingFaceResultRow hfRow(const HFSearchResult &result) const;
    void refreshHFRows();
    void refreshHFRow(const QString &repo);
    QCoro::Task<void> lookUpSize(QString repo, HFModelFormat format, int generation);
    QCoro::Task<void> loadQuantOptions(QString repo);
    void setSearchFlags(bool searching, bool loadingTrending);

    LocalAIManager &m_manager;
    ModelFitEstimator::Machine m_machine; // read when the page appears, not for every row
    QString m_source = QStringLiteral("ollama");
    QString m_searchText;
    QSet<QString> m_expandedCategories{QStringLiteral("Popular")};
    QVariantList m_curatedSections;

    QString m_customPullName;
    std::optional<qint64> m_customPullSize;
    bool m_isCheckingCustomPullSize = false;
    QTimer m_customPullWait;
    int m_customPullGeneration = 0;
    QHash<QString, OllamaModelSpecs> m_ollamaSpecs;
    QSet<QString> m_ollamaSpecsFetching;
    struct FailedPull {
        QString name;
        QString reason;
    };
    std::optional<FailedPull> m_failedPull;

    HFModelFormat m_hfFormat = HFModelFormat::gguf;
    QList<HFSearchResult> m_hfResults;
    HuggingFaceResultRows m_hfRows;
    bool m_isSearchingHF = false;
    bool m_isShowingTrending = false;
    bool m_isLoadingTrending = false;
    QTimer m_searchWait;
    int m_searchGeneration = 0; // a search or trending load whose generation is older is cancelled
    QString m_pendingQuery;
    QHash<QString, qint64> m_hfSizes;
    QSet<QString> m_hfSizesFetching;
    QString m_quantPickerRepo;
    QHash<QString, QList<GGUFFile>> m_ggufOptions;
    QSet<QString> m_ggufLoading;

    QVariantList m_localRecords;
    int m_revision = 0;
    std::optional<LocalModelRecord> m_pendingDeletion;
    bool m_showingInstallGuide = false;
};

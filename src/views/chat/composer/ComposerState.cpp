/*
 * Keeps cached composer state in step with a ChatViewModel and passes the composer's actions on to
 * it. The view model's signals lead to three refreshes, which work the values out anew and
 * announce just those that differ. The actions go the other way: they call the view model and set
 * no field here, so their effects show once its signals arrive.
 */
#include "ComposerState.h"

#include "app/ChatViewModel.h"
#include "providers/ModelPreferencesStore.h"
#include "providers/TavoSupportedModels.h"

#include <algorithm>

namespace {
const QString askAnything = QStringLiteral("Ask anything");

bool hasVisibleText(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return !c.isSpace(); });
}

// Sets `field` to `value` and tells `notify` when it changed.
template <typename T, typename Notify>
void update(T &field, const T &value, Notify notify)
{
    if (field == value)
        return;
    // Stored before the signal, so that a handler reading the property already gets the new value.
    field = value;
    notify();
}
} // namespace

ComposerState::ComposerState(QObject *parent)
    : QObject(parent)
    , m_placeholder(askAnything)
{
}

ChatViewModel *ComposerState::viewModel() const
{
    return m_viewModel;
}

void ComposerState::setViewModel(ChatViewModel *viewModel)
{
    if (m_viewModel == viewModel)
        return;
    if (m_viewModel)
        disconnect(m_viewModel, nullptr, this, nullptr);
    m_viewModel = viewModel;
    if (viewModel) {
        for (auto signal : {&ChatViewModel::inputTextChanged, &ChatViewModel::pendingAttachmentsChanged,
                            &ChatViewModel::isGeneratingChanged})
            connect(viewModel, signal, this, &ComposerState::refreshContent);
        for (auto signal : {&ChatViewModel::selectedModelChanged, &ChatViewModel::isLoadingModelsChanged,
                            &ChatViewModel::modelListsChanged})
            connect(viewModel, signal, this, &ComposerState::refreshPlaceholder);
        connect(&viewModel->modelSources().preferences, &ModelPreferencesStore::nicknamesChanged, this,
                &ComposerState::refreshPlaceholder);
        connect(viewModel, &ChatViewModel::modelListsChanged, this, &ComposerState::refreshSetupHint);
    }
    emit viewModelChanged();
    // No signal comes for what the new view model already holds, so the refreshes are run by hand.
    // With null they fall back to no content, the general placeholder and no setup hint.
    refreshContent();
    refreshPlaceholder();
    refreshSetupHint();
}

void ComposerState::refreshContent()
{
    // primaryEnabled() is derived from two fields updated below, so it is compared before and
    // after: if the content goes in the same pass as generating begins, it stays true and nothing
    // is emitted.
    const bool wasEnabled = primaryEnabled();
    const bool generating = m_viewModel && m_viewModel->isGenerating();
    update(m_hasPendingAttachments, m_viewModel && !m_viewModel->pendingAttachments().isEmpty(),
           [this] { emit hasPendingAttachmentsChanged(); });
    // Order matters: this reads m_hasPendingAttachments as just updated, and m_canSend below reads
    // m_hasContent in turn.
    update(m_hasContent, m_hasPendingAttachments || (m_viewModel && hasVisibleText(m_viewModel->inputText())),
           [this] { emit hasContentChanged(); });
    update(m_canSend, m_hasContent && !generating, [this] { emit canSendChanged(); });
    update(m_primaryStops, generating, [this] { emit primaryStopsChanged(); });
    if (primaryEnabled() != wasEnabled)
        emit primaryEnabledChanged();
}

void ComposerState::refreshPlaceholder()
{
    update(m_placeholder, currentPlaceholder(), [this] { emit placeholderChanged(); });
}

void ComposerState::refreshSetupHint()
{
    update(m_showsSetupHint, m_viewModel && m_viewModel->chatModels().isEmpty(),
           [this] { emit showsSetupHintChanged(); });
}

QString ComposerState::currentPlaceholder() const
{
    if (!m_viewModel || m_viewModel->selectedModel().isEmpty() || m_viewModel->isLoadingModels())
        return askAnything;
    const QString &selected = m_viewModel->selectedModel();
    // A nickname wins. Without one, defaultDisplayName gets the id and the name listed for it, or
    // nullopt when the id is not among the chat models.
    std::optional<QString> name = m_viewModel->modelSources().preferences.nickname(selected);
    if (!name) {
        const QList<APIModel> models = m_viewModel->chatModels();
        const auto found = std::find_if(models.cbegin(), models.cend(),
                                        [&](const APIModel &model) { return model.id == selected; });
        name = TavoSupportedModels::defaultDisplayName(selected, found == models.cend() ? std::nullopt : found->name);
    }
    // Only the part before the first colon is shown: "Alpha: Beta" gives "Ask Alpha anything", and
    // a name without a colon stays whole.
    return QStringLiteral("Ask %1 anything").arg(name->section(QLatin1Char(':'), 0, 0));
}

bool ComposerState::send()
{
    if (!m_canSend)
        return false;
    m_viewModel->startSend();
    return true;
}

void ComposerState::primaryAction()
{
    if (m_viewModel && m_viewModel->isGenerating())
        m_viewModel->stopGeneration();
    else
        send();
}

void ComposerState::showComingSoon(const QString &featureName)
{
    if (m_viewModel)
        m_viewModel->setComposerNotice(featureName + QStringLiteral(" is coming to Ovri soon."));
}

void ComposerState::attachChosenFile(const QString &path)
{
    if (m_viewModel)
        m_viewModel->addAttachment(path);
}

void ComposerState::showChooserFailure(const QString &description)
{
    if (m_viewModel)
        m_viewModel->setComposerNotice(description);
}

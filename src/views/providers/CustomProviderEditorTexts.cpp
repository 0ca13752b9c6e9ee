// The texts of the custom provider editor, following its brand and state.

#include "views/providers/CustomProviderEditorModel.h"

#include "providers/KnownProviderDefaults.h"

#include <QVariantMap>

namespace {

// Builds the strings that the custom provider editor shows. Each is computed anew on every call
// from the brand, the chosen format, the fetch state and whether an existing provider is being
// edited, so nothing here is cached and no member function changes the model. Texts that name the
// provider get it through companyName(), while hints that depend on the brand ask
// KnownProviderDefaults, whose answer can be absent and then leads to a fallback. The free helpers
// supply quotation marks and the plain label of a request format, which formatRows() extends.
QString quoted(const QString &text)
{
    return u'"' + text + u'"';
}

// Gives the label without the recommended mark, since that depends on the brand and is added by
// formatRows().
QString formatRowText(APIRequestFormat format)
{
    switch (format) {
    case APIRequestFormat::openAICompatible:
        return QStringLiteral("Standard (OpenAI-style)");
    case APIRequestFormat::anthropicMessages:
        return QStringLiteral("Anthropic (Claude)");
    case APIRequestFormat::googleGemini:
        return QStringLiteral("Google (Gemini)");
    }
    // Reached only by a value outside the three enumerators. With no default case, a compiler can
    // warn when a new format is left out of the switch.
    return {};
}

} // namespace

QString CustomProviderEditorModel::title() const
{
    return m_existing ? QStringLiteral("Edit Custom Provider") : QStringLiteral("Add Custom Provider");
}

QString CustomProviderEditorModel::companyName() const
{
    // The leading :: selects the free function. Without it the name would find this member, which
    // takes no argument, and the call would not compile.
    return ::companyName(m_brand);
}

bool CustomProviderEditorModel::hasKnownBaseURL() const
{
    return KnownProviderDefaults::baseURL(m_brand).has_value();
}

QString CustomProviderEditorModel::connectionNote() const
{
    return QStringLiteral("Connection details for %1 are set up automatically.").arg(companyName());
}

QString CustomProviderEditorModel::nameCaption() const
{
    return QStringLiteral("What this connection is called everywhere in Ovri — the model picker, its settings row. "
                          "Leave blank to just use ")
        + quoted(companyName()) + u'.';
}

QString CustomProviderEditorModel::keyPlaceholder() const
{
    // While editing, the text depends only on m_existing; the company name is used just for a new
    // provider.
    return m_existing ? QStringLiteral("Leave blank to keep current key")
                      : QStringLiteral("Paste your %1 API key").arg(companyName());
}

QString CustomProviderEditorModel::keyCaption() const
{
    // The two-argument arg() fills %1 and %2 in one pass, so a company name that itself held "%2"
    // would be left as it is.
    return QStringLiteral("You get this from your %1 account (usually under %2). It stays on this device only.")
        .arg(companyName(), quoted(QStringLiteral("API keys")));
}

QString CustomProviderEditorModel::modelPlaceholder() const
{
    // A brand without an example ID yields an empty placeholder.
    return KnownProviderDefaults::exampleModelID(m_brand).value_or(QString());
}

QString CustomProviderEditorModel::modelsCaption() const
{
    const QString opening = QStringLiteral("Fetched automatically once your key is in — or type each model on its "
                                           "own line yourself, exactly as ")
        + companyName();
    // With an example ID such as abc-1 the sentence ends: names it (for example "abc-1"). Without
    // one it points to the company's documentation, so no empty pair of quotes is ever shown.
    if (const std::optional<QString> example = KnownProviderDefaults::exampleModelID(m_brand))
        return opening + QStringLiteral(" names it (for example ") + quoted(*example) + QStringLiteral(").");
    return opening + QStringLiteral(" names it in their documentation.");
}

QString CustomProviderEditorModel::serverAddressCaption() const
{
    return QStringLiteral("Where %1's API lives — copy it from their API documentation. It usually starts with "
                          "https:// and often ends with /v1.")
        .arg(companyName());
}

QString CustomProviderEditorModel::advancedHint() const
{
    return QStringLiteral("Only change these if %1 gave you different connection details — the defaults work for "
                          "almost everyone.")
        .arg(companyName());
}

QString CustomProviderEditorModel::statusText() const
{
    // Idle gives an empty string, and Failed passes on the stored message unchanged, without
    // naming the company here.
    switch (m_status) {
    case FetchStatus::Idle:
        return {};
    case FetchStatus::Fetching:
        return QStringLiteral("Fetching available models…");
    case FetchStatus::Succeeded:
        // The second argument is the plural ending: a count of 1 gives "1 model", while 0 gives "0
        // models" and 3 gives "3 models".
        return QStringLiteral("Auto-filled %1 model%2 from %3.")
            .arg(QString::number(m_fetchedCount), m_fetchedCount == 1 ? QString() : QStringLiteral("s"), companyName());
    case FetchStatus::Failed:
        return m_failureMessage;
    }
    return {};
}

// Produces one map per format, in the order of allAPIRequestFormats(). The "format" entry carries
// the raw value to identify the choice and "text" the label to display, so whoever reads the rows
// depends on these two key names.
QVariantList CustomProviderEditorModel::formatRows() const
{
    QVariantList rows;
    const APIRequestFormat recommended = recommendedFormat(m_brand);
    for (APIRequestFormat format : allAPIRequestFormats()) {
        QString text = formatRowText(format);
        // The mark follows the brand and not the current choice in m_format, so it stays on the
        // same row when the user picks another format.
        if (format == recommended)
            text += QStringLiteral(" — recommended");
        rows.append(QVariantMap{{QStringLiteral("format"), rawValue(format)}, {QStringLiteral("text"), text}});
    }
    return rows;
}

QString CustomProviderEditorModel::formatDescription() const
{
    // Describes the format currently selected, whether or not it is the recommended one.
    switch (m_format) {
    case APIRequestFormat::openAICompatible:
        return QStringLiteral("The format almost every provider speaks — OpenAI, Mistral, DeepSeek, xAI, Perplexity, "
                              "NVIDIA, and most others. If you're not sure, this is the one.");
    case APIRequestFormat::anthropicMessages:
        return QStringLiteral("Only for connecting straight to Anthropic with an Anthropic API key.");
    case APIRequestFormat::googleGemini:
        return QStringLiteral("Only for connecting straight to Google with a Gemini API key.");
    }
    return {};
}

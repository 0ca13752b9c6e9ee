// Feeds arbitrary answers to every reader of a model list: the Tavo service's, the three request formats of
// the providers the user adds, and Ollama's installed and loaded models. What holds for any input: no crash,
// a Tavo list read back the same once written and filtered to known models in its order, and an installed
// model's context length that fits.

#include "core/APIModel.h"
#include "local/OllamaModelStatus.h"
#include "local/OllamaTags.h"
#include "providers/CustomProviderModelIds.h"
#include "providers/TavoSupportedModels.h"
#include "FuzzPromise.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cstdio>
#include <cstdlib>

namespace {

void checkTavoList(const QJsonDocument &document)
{
    APIModelResponse response;
    try {
        response = fromJson<APIModelResponse>(document.object(), DateForm::SecondsSince2001);
    } catch (const DecodeError &) {
        return;
    }
    require(fromJson<APIModelResponse>(toJson(response), DateForm::SecondsSince2001) == response,
            "Tavo list differs once written and read back");
    const QList<APIModel> supported = TavoSupportedModels::filterSupported(response.data);
    qsizetype next = 0;
    for (const APIModel &model : supported) {
        require(TavoSupportedModels::supportedIDs().contains(model.id), "unknown Tavo model kept");
        next = response.data.indexOf(model, next);
        require(next >= 0, "Tavo models out of order");
        ++next;
        require(!TavoSupportedModels::defaultDisplayName(model.id, model.name).isEmpty(), "empty display name");
    }
}

void checkProviderLists(const QByteArray &answer)
{
    for (const APIRequestFormat format : allAPIRequestFormats()) {
        try {
            (void)CustomProviderAPIService::modelIds(answer, format);
        } catch (const DecodeError &) {
        }
    }
}

void checkOllama(const QByteArray &answer, const QJsonDocument &document)
{
    if (const std::optional<OllamaTags> tags = OllamaTags::decode(answer)) {
        for (const OllamaTags::Model &model : tags->models)
            if (model.details && model.details->contextLength)
                require(*model.details->contextLength >= 0, "negative context length");
    }
    // Asked for the first model the answer lists, as a chat asks for the one it runs on.
    const QString name = document.object().value("models").toArray().at(0).toObject().value("name").toString();
    (void)OllamaModelStatus::find(answer, name);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray answer(reinterpret_cast<const char *>(data), qsizetype(size));
    const QJsonDocument document = QJsonDocument::fromJson(answer);
    checkTavoList(document);
    checkProviderLists(answer);
    checkOllama(answer, document);
    return 0;
}

/*
 * Gives each runner the fixed icon name, colour and sentences that its pages show. Every function
 * is a switch over LocalBackend without a default, so a compiler that warns of unhandled
 * enumerators points at each place a new runner has to be filled in. Nothing is kept between
 * calls: the work done is filling a host name into %1 and passing the sentences that say "this
 * Mac" through PlatformTerms::localized().
 */
#include "local/LocalBackendPresentation.h"

#include "core/PlatformTerms.h"

namespace LocalBackendPresentation {

QString iconName(LocalBackend backend)
{
    switch (backend) {
    case LocalBackend::ollama:
        return QStringLiteral("shippingbox.fill");
    case LocalBackend::llamaCpp:
        return QStringLiteral("cpu.fill");
    case LocalBackend::mlx:
        return QStringLiteral("memorychip.fill");
    }
    // Reached only when `backend` holds a value without a case above, which is undefined
    // behaviour, so a new enumerator needs its case in each of these switches before it is passed
    // in.
    Q_UNREACHABLE();
}

QString accentHex(LocalBackend backend)
{
    switch (backend) {
    case LocalBackend::ollama:
        return QStringLiteral("#9CA3AF");
    case LocalBackend::llamaCpp:
        return QStringLiteral("#F59E0B");
    case LocalBackend::mlx:
        return QStringLiteral("#64D2FF");
    }
    Q_UNREACHABLE();
}

QString tagline(LocalBackend backend)
{
    switch (backend) {
    case LocalBackend::ollama:
        return PlatformTerms::localized(QStringLiteral("Run models you've pulled with Ollama — private, on this Mac."));
    case LocalBackend::llamaCpp:
        // Returned as it stands, since it does not speak of "this Mac".
        return QStringLiteral("Run GGUF models from Hugging Face or files on disk, via llama.cpp.");
    case LocalBackend::mlx:
        return QStringLiteral("Run MLX models from Hugging Face on Apple silicon.");
    }
    Q_UNREACHABLE();
}

QString missingRunnerText(LocalBackend backend)
{
    // Each names the way its install command installs the runner on this system.
    switch (backend) {
    case LocalBackend::ollama:
        // The host name is filled in first, so localized() receives the finished sentence.
        return PlatformTerms::localized(QStringLiteral("Ollama isn't on this Mac yet. Install it with its install script "
                                                       "(or download it from %1), then come back here.")
                                            .arg(QLatin1String(ollamaHost)));
    case LocalBackend::llamaCpp:
        // This runner's installCommand() is a web address, for which installsFromPage() is true,
        // so the text tells of a download and a link instead of a command. The program named here
        // has to stay the one executableName() gives.
        return PlatformTerms::localized(
            QStringLiteral("llama.cpp isn't on this Mac yet, and Debian has no package of it. Download the Linux "
                           "build from its releases page, link its llama-server into ~/.local/bin, then come back "
                           "here."));
    case LocalBackend::mlx:
        return PlatformTerms::localized(QStringLiteral(
            "The MLX language-model server isn't on this Mac yet. Install it with pipx, then come back here."));
    }
    Q_UNREACHABLE();
}

QString addModelPlaceholder(LocalBackend backend)
{
    switch (backend) {
    case LocalBackend::ollama:
        // A null string, for which isEmpty() is true; addModelNote() gives the same for this
        // runner, and the two should stay in step.
        return {};
    case LocalBackend::llamaCpp:
        return QStringLiteral("ggml-org/gemma-3-1b-it-GGUF");
    case LocalBackend::mlx:
        return QStringLiteral("mlx-community/Llama-3.2-3B-Instruct-4bit");
    }
    Q_UNREACHABLE();
}

QString addModelNote(LocalBackend backend)
{
    switch (backend) {
    case LocalBackend::ollama:
        return {};
    case LocalBackend::llamaCpp:
        return PlatformTerms::localized(
            QStringLiteral("Paste a Hugging Face GGUF repo (find them by searching \"GGUF\" on %1), or pick a .gguf file "
                           "already on this Mac. Hugging Face models download automatically the first time you chat — "
                           "that first start can take a while.")
                .arg(QLatin1String(huggingFaceHost)));
    case LocalBackend::mlx:
        return QStringLiteral("Paste a Hugging Face MLX repo — the mlx-community page on %1 has hundreds, converted for "
                              "Apple silicon. Models download automatically the first time you chat.")
            .arg(QLatin1String(huggingFaceHost));
    }
    Q_UNREACHABLE();
}

} // namespace LocalBackendPresentation

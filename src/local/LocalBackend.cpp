#include "local/LocalBackend.h"

#include "core/JsonFields.h"

namespace {

const JsonFields::EnumTable<LocalBackend, 3> rawValues{{
    {LocalBackend::ollama, QLatin1String("ollama")},
    {LocalBackend::llamaCpp, QLatin1String("llamaCpp")},
    {LocalBackend::mlx, QLatin1String("mlx")},
}};

struct Runner {
    int port;
    const char *portVariable;
    const char *executable;
    const char *name;
    const char *installCommand;
    const char *idPrefix;
};

const Runner &runner(LocalBackend backend)
{
    // Each works as shown on a fresh Debian 12: Ollama's own install script, fetched with curl and unpacking
    // with zstd, both of which such a system may lack; Python tools through pipx (the system's pip refuses them) with MLX on the processor;
    // llama.cpp has no Debian package, so its download page stands in for a command.
    static const Runner ollama{11434, "OVRI_OLLAMA_PORT", "ollama", "Ollama",
                               "sudo apt install curl zstd && curl -fsSL https://ollama.com/install.sh | sh", "ollama"};
    static const Runner llamaCpp{8586, "OVRI_LLAMACPP_PORT", "llama-server", "Llama.cpp",
                                 "https://github.com/ggml-org/llama.cpp/releases", "llamacpp"};
    static const Runner mlx{8587, "OVRI_MLX_PORT", "mlx_lm.server", "MLX",
                            "sudo apt install pipx && pipx install \"mlx-lm[cpu]\"", "mlx"};
    switch (backend) {
    case LocalBackend::ollama:
        return ollama;
    case LocalBackend::llamaCpp:
        return llamaCpp;
    case LocalBackend::mlx:
        return mlx;
    }
    Q_UNREACHABLE();
}

} // namespace

QString rawValue(LocalBackend backend)
{
    return JsonFields::enumText(rawValues, backend);
}

std::optional<LocalBackend> localBackendFromRawValue(const QString &text)
{
    return JsonFields::enumFromText(rawValues, text);
}

int port(LocalBackend backend)
{
    const Runner &r = runner(backend);
    bool ok = false;
    const int overridden = qEnvironmentVariableIntValue(r.portVariable, &ok);
    return ok && overridden > 0 && overridden < 65536 ? overridden : r.port;
}

QUrl baseURL(LocalBackend backend)
{
    return loopbackURL(backend, QStringLiteral("/v1"));
}

QUrl loopbackURL(LocalBackend backend, const QString &path)
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port(backend)) + path);
}

QString executableName(LocalBackend backend)
{
    return QString::fromLatin1(runner(backend).executable);
}

QString displayName(LocalBackend backend)
{
    return QString::fromLatin1(runner(backend).name);
}

QString installCommand(LocalBackend backend)
{
    return QString::fromLatin1(runner(backend).installCommand);
}

bool installsFromPage(LocalBackend backend)
{
    return installCommand(backend).startsWith(QLatin1String("https://"));
}

QString idPrefix(LocalBackend backend)
{
    return QString::fromLatin1(runner(backend).idPrefix);
}

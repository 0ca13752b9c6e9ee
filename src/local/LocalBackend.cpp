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
    static const Runner ollama{11434, "OVRI_OLLAMA_PORT", "ollama", "Ollama",
                               "curl -fsSL https://ollama.com/install.sh | sh", "ollama"};
    static const Runner llamaCpp{8586, "OVRI_LLAMACPP_PORT", "llama-server", "Llama.cpp", "sudo apt install llama.cpp",
                                 "llamacpp"};
    static const Runner mlx{8587, "OVRI_MLX_PORT", "mlx_lm.server", "MLX", "pip3 install mlx-lm", "mlx"};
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

QString idPrefix(LocalBackend backend)
{
    return QString::fromLatin1(runner(backend).idPrefix);
}

#include "local/LocalBackend.h"

QUrl baseURL(LocalBackend backend)
{
    int port = 11434;
    switch (backend) {
    case LocalBackend::ollama:
        port = 11434;
        break;
    case LocalBackend::llamaCpp:
        port = 8586;
        break;
    case LocalBackend::mlx:
        port = 8587;
        break;
    }
    return QUrl(QStringLiteral("http://127.0.0.1:%1/v1").arg(port));
}

#include "platform/SearchPath.h"

QString SearchPath::extended()
{
    const QString inherited = qEnvironmentVariable("PATH", QStringLiteral("/usr/bin:/bin"));
    return inherited + QStringLiteral(":/opt/homebrew/bin:/usr/local/bin");
}

QProcessEnvironment SearchPath::environment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"), extended());
    return environment;
}

/*
 * Builds the search path and the two environments that carry it. One starts empty and admits
 * listed variables, the other starts as a full copy; both then set PATH from extended().
 */
#include "platform/SearchPath.h"

QString SearchPath::extended()
{
    const QString inherited = qEnvironmentVariable("PATH", QStringLiteral("/usr/bin:/bin"));
    // Appended last, so a program found in an inherited folder wins over one of the same name
    // here.
    return inherited + QStringLiteral(":/opt/homebrew/bin:/usr/local/bin");
}

QProcessEnvironment SearchPath::runEnvironment()
{
    // Names are compared with case, which is why the proxy variables are listed in both spellings.
    static const QStringList kept{"HOME", "USER", "LOGNAME", "SHELL", "LANG", "LANGUAGE", "TERM", "COLORTERM",
                                  "TZ", "TMPDIR", "DISPLAY", "XAUTHORITY", "http_proxy", "https_proxy",
                                  "no_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "NO_PROXY", "ALL_PROXY"};
    const QProcessEnvironment inherited = QProcessEnvironment::systemEnvironment();
    QProcessEnvironment environment;
    for (const QString &name : inherited.keys()) {
        if (kept.contains(name) || name.startsWith(QLatin1String("LC_")))
            environment.insert(name, inherited.value(name));
    }
    // PATH is not in the list above, so this is the only way it gets in.
    environment.insert(QStringLiteral("PATH"), extended());
    return environment;
}

QProcessEnvironment SearchPath::sessionEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"), extended());
    return environment;
}

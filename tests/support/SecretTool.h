#pragma once

#include "platform/CredentialStore.h"

#include <QProcess>
#include <QString>

// Looks an account up with the desktop's own `secret-tool`, as another program on the machine would.
inline QString secretToolLookup(const QString &account)
{
    QProcess tool;
    tool.start(QStringLiteral("secret-tool"),
               {QStringLiteral("lookup"), QStringLiteral("service"), CredentialStore::serviceName,
                QStringLiteral("account"), account});
    tool.waitForFinished(20000);
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// Secret Service tests run only inside `make test`'s private session, never against the user's keyring.
// Use it in init() or in a test function, never in initTestCase(): Qt Test keeps a skip of initTestCase()
// for the rest of the process, so every later test class of the same executable would run nothing.
#define REQUIRE_PRIVATE_KEYRING()                                                                        \
    do {                                                                                                 \
        if (!qEnvironmentVariableIsSet("OVRI_TEST_SESSION"))                                             \
            QSKIP("needs the private keyring session of scripts/run-tests (make test)");                 \
    } while (false)

#pragma once
// A real browser for the sign-in tests: Debian's chromium, headless, with a profile of its own, opening the
// sign-in address and following the authorization server back to the loopback redirect. It reaches loopback
// addresses only: every name fails to resolve, so nothing it would fetch for itself (updates, safe browsing,
// its own lookups) can leave the machine.

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <functional>
#include <memory>

class HeadlessChromium {
public:
    static QString program() { return QStandardPaths::findExecutable("chromium"); }

    ~HeadlessChromium()
    {
        if (!m_process)
            return;
        m_process->kill();
        m_process->waitForFinished(10000);
    }

    std::function<void(const QUrl &)> opener()
    {
        return [this](const QUrl &address) {
            m_process = std::make_unique<QProcess>();
            m_process->setStandardOutputFile(QProcess::nullDevice());
            m_process->setStandardErrorFile(QProcess::nullDevice());
            m_process->start(program(), {"--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
                                         "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1",
                                         "--disable-background-networking", "--disable-component-update",
                                         "--disable-domain-reliability", "--disable-sync", "--no-default-browser-check",
                                         "--user-data-dir=" + m_profile.path(), "--dump-dom",
                                         address.toString(QUrl::FullyEncoded)});
        };
    }

private:
    QTemporaryDir m_profile;
    std::unique_ptr<QProcess> m_process;
};

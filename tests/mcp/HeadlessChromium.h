#pragma once
// A real browser for the sign-in tests: Debian's chromium, headless, with a profile of its own, opening the
// sign-in address and following the authorization server back to the loopback redirect.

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
                                         "--user-data-dir=" + m_profile.path(), "--dump-dom",
                                         address.toString(QUrl::FullyEncoded)});
        };
    }

private:
    QTemporaryDir m_profile;
    std::unique_ptr<QProcess> m_process;
};

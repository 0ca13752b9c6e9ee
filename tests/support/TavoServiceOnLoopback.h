#pragma once

#include <QByteArray>
#include <QUrl>
#include <QtGlobal>

// Points the Tavo service's base address at a loopback server while it lives.
class TavoServiceOnLoopback {
public:
    explicit TavoServiceOnLoopback(const QUrl &base) : m_previous(qgetenv("OVRI_TAVO_BASE_URL"))
    {
        qputenv("OVRI_TAVO_BASE_URL", base.toString().toUtf8());
    }
    ~TavoServiceOnLoopback()
    {
        if (m_previous.isNull())
            qunsetenv("OVRI_TAVO_BASE_URL");
        else
            qputenv("OVRI_TAVO_BASE_URL", m_previous);
    }
    TavoServiceOnLoopback(const TavoServiceOnLoopback &) = delete;
    TavoServiceOnLoopback &operator=(const TavoServiceOnLoopback &) = delete;

private:
    QByteArray m_previous;
};

#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QTimer>
#include <cstdio>
#include <functional>

// How a child program tells its test that a transfer is under way: once a file matching `pattern` lies in the
// folder `folder` gives, it prints "downloading" and, when `quits`, quits the way the program does.
inline void announceWhenFileAppears(std::function<QString()> folder, const QString &pattern, bool quits)
{
    auto *poll = new QTimer(QCoreApplication::instance());
    QObject::connect(poll, &QTimer::timeout, [poll, folder = std::move(folder), pattern, quits] {
        if (QDir(folder()).entryList({pattern}, QDir::Files).isEmpty())
            return;
        poll->stop();
        std::printf("downloading\n");
        std::fflush(stdout);
        if (quits)
            QCoreApplication::quit();
    });
    poll->start(20);
}

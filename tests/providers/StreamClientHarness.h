#pragma once
// Shared by the streaming client tests: the scripted stream fixtures and a typewriter that records
// every piece of text a client appends.

#include "core/CancellationToken.h"
#include "core/UserFacingError.h"
#include "providers/NativeToolConfig.h"
#include "providers/TypewriterStreamController.h"
#include "support/TaskRunner.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <exception>
#include <functional>

// One file of tests/fixtures/streams: a reply as the service sends it and what Ovri shows of it.
struct StreamFixture {
    QByteArray body;
    QString display;
    QHash<QString, NativeToolTarget> nameMap;

    static StreamFixture load(const QString &name)
    {
        QFile file(QStringLiteral(OVRI_TEST_FIXTURES "/streams/%1.json").arg(name));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("missing stream fixture %s", qPrintable(name));
        const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
        StreamFixture fixture{object.value("body").toString().toUtf8(),
                              object.value("expected").toObject().value("display").toString(),
                              {}};
        const QJsonObject map = object.value("nameMap").toObject();
        for (auto it = map.begin(); it != map.end(); ++it)
            fixture.nameMap.insert(it.key(), {it->toObject().value("server").toString(), it->toObject().value("tool").toString()});
        return fixture;
    }
};

// An instant typewriter that keeps each appended piece.
struct RecordingTypewriter {
    QStringList pieces;
    QString shown;
    TypewriterStreamController typewriter{true, [this](const QString &text) {
        pieces << text.mid(shown.size());
        shown = text;
    }};
};

// Cancels a token as soon as `ready` holds (looked at while the event loop turns) and times what follows.
// Nothing in the tests that use it waits for more data or a timer once cancelled, so ending takes a moment;
// the bound leaves room for a busy machine, far below any time-out a stalled read would meet.
class CancelOnceReady {
public:
    static constexpr qint64 promptMs = 1000;

    CancelOnceReady(CancellationToken cancel, std::function<bool()> ready)
    {
        m_poll.callOnTimeout([this, cancel, ready = std::move(ready)]() mutable {
            if (!ready())
                return;
            m_poll.stop();
            m_sinceCancel.start();
            cancel.cancel();
        });
        m_poll.start(1);
    }

    bool cancelled() const { return m_sinceCancel.isValid(); }
    qint64 msSinceCancel() const { return m_sinceCancel.elapsed(); }

private:
    QTimer m_poll;
    QElapsedTimer m_sinceCancel;
};

// The user-facing text of the error a task throws; empty when it succeeds.
template<typename T>
QString failureText(QCoro::Task<T> task)
{
    try {
        TaskRunner::run(std::move(task));
    } catch (const UserFacingError &error) {
        return error.text();
    }
    return QString();
}

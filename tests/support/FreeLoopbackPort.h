#pragma once
// A loopback port that nothing listens on right now, for a listener the code under test opens later: the
// machine is shared, so tests never take a fixed port. It is drawn from below the range the kernel hands out
// for port 0 and for outgoing connections, because a port from that range, once let go, can be handed to any
// process on the machine (the suite's other tests run alongside) before the code under test listens on it.

#include <QFile>
#include <QRandomGenerator>
#include <QTcpServer>

inline quint16 freeLoopbackPort()
{
    constexpr int lowest = 10000;
    int kernelsLowest = 32768;
    QFile range("/proc/sys/net/ipv4/ip_local_port_range");
    if (range.open(QIODevice::ReadOnly))
        kernelsLowest = range.readAll().simplified().split(' ').value(0).toInt();
    QTcpServer probe;
    for (int attempt = 0; kernelsLowest > lowest && attempt < 100; ++attempt) {
        const auto port = quint16(QRandomGenerator::global()->bounded(lowest, kernelsLowest));
        if (probe.listen(QHostAddress::LocalHost, port))
            return port;
    }
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

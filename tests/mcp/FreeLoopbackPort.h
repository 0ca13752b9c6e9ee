#pragma once
// A loopback port that nothing listens on right now, for a listener of the code under test: the machine is
// shared, so tests never take a fixed port.

#include <QTcpServer>

inline quint16 freeLoopbackPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

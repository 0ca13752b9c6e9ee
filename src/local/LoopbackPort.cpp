/*
 * Tests a loopback port by listening on it briefly; the probe's destructor releases it.
 */
#include "local/LoopbackPort.h"

#include <QHostAddress>
#include <QTcpServer>

bool LoopbackPort::isFree(int port)
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, quint16(port));
}

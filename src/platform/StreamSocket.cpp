#include "platform/StreamSocket.h"

#include <QPointer>
#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

StreamSocket::StreamSocket(qintptr descriptor, QObject *parent)
    : QObject(parent), m_descriptor(int(descriptor)), m_readNotifier(descriptor, QSocketNotifier::Read),
      m_writeNotifier(descriptor, QSocketNotifier::Write)
{
    ::fcntl(m_descriptor, F_SETFL, ::fcntl(m_descriptor, F_GETFL) | O_NONBLOCK);
    m_writeNotifier.setEnabled(false);
    connect(&m_readNotifier, &QSocketNotifier::activated, this, &StreamSocket::receive);
    connect(&m_writeNotifier, &QSocketNotifier::activated, this, [this] { send(true); });
    m_linger.setSingleShot(true);
    connect(&m_linger, &QTimer::timeout, this, &StreamSocket::close);
}

StreamSocket::~StreamSocket()
{
    m_readNotifier.setEnabled(false);
    m_writeNotifier.setEnabled(false);
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

QByteArray StreamSocket::takeReceived()
{
    QByteArray taken = std::exchange(m_received, QByteArray());
    setReading(m_reading); // a full inbox had paused the reads
    return taken;
}

void StreamSocket::setReading(bool reading)
{
    m_reading = reading;
    if (m_descriptor >= 0 && !m_inputEnded)
        m_readNotifier.setEnabled(m_discarding || (m_reading && m_received.size() < readSize));
}

void StreamSocket::receive()
{
    // One read per notification, into one buffer for all connections: the event loop stays responsive
    // however fast a peer sends, and a connection holds only the bytes it was sent.
    static thread_local QByteArray buffer(readSize, Qt::Uninitialized);
    const ssize_t count = ::read(m_descriptor, buffer.data(), readSize);
    if (count < 0) {
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            close(); // reset by the peer
        return;
    }
    if (count > 0) {
        if (m_discarding)
            return;
        m_received.append(buffer.constData(), count);
        setReading(m_reading);
        emit readyRead();
        return;
    }
    m_inputEnded = true;
    m_readNotifier.setEnabled(false);
    if (m_discarding) {
        close();
        return;
    }
    emit inputEnded();
}

void StreamSocket::write(const QByteArray &bytes)
{
    if (m_descriptor < 0 || m_closing || bytes.isEmpty())
        return;
    m_outgoing += bytes;
    send(false);
}

void StreamSocket::send(bool tellProgress)
{
    bool sentSome = false;
    while (m_sent < m_outgoing.size()) {
        const ssize_t count = ::send(m_descriptor, m_outgoing.constData() + m_sent, size_t(m_outgoing.size() - m_sent),
                                     MSG_NOSIGNAL);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                break;
            close(); // the peer is gone
            return;
        }
        m_sent += count;
        sentSome = true;
    }
    if (m_sent == m_outgoing.size()) {
        m_outgoing.clear();
        m_sent = 0;
    } else if (m_sent >= maxSentBytesQueued) {
        m_outgoing.remove(0, m_sent);
        m_sent = 0;
    }
    m_writeNotifier.setEnabled(bytesToWrite() > 0);
    const QPointer<StreamSocket> alive(this);
    if (sentSome && tellProgress)
        emit bytesWritten();
    if (alive)
        finishIfWritten();
}

void StreamSocket::closeWhenWritten(std::chrono::milliseconds linger)
{
    m_closing = true;
    m_lingerTime = linger;
    finishIfWritten();
}

void StreamSocket::finishIfWritten()
{
    if (m_descriptor < 0 || !m_closing || m_discarding || bytesToWrite() > 0)
        return;
    ::shutdown(m_descriptor, SHUT_WR);
    if (m_inputEnded) {
        close();
        return;
    }
    // Closing with unread bytes would reset the connection and could destroy the answer before the peer has
    // read it, so what the peer still sends is read and dropped until it ends its input.
    m_discarding = true;
    m_received.clear();
    setReading(m_reading);
    m_linger.start(m_lingerTime);
}

void StreamSocket::abort()
{
    close();
}

void StreamSocket::close()
{
    if (m_descriptor < 0)
        return;
    m_readNotifier.setEnabled(false);
    m_writeNotifier.setEnabled(false);
    m_linger.stop();
    ::close(m_descriptor);
    m_descriptor = -1;
    m_outgoing.clear();
    m_sent = 0;
    emit closed();
}

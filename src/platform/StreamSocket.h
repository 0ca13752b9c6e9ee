#pragma once

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <chrono>

// One accepted TCP connection on its descriptor, read and written without blocking on the thread it was made
// on. Unlike QTcpSocket it tells the end of the peer's input (a half-close, as `nc -N` and many scripts do
// after their request) apart from the end of the connection: what this side writes afterwards still reaches
// the peer.
class StreamSocket : public QObject {
    Q_OBJECT
public:
    // Takes the descriptor over; it is closed with this object at the latest.
    explicit StreamSocket(qintptr descriptor, QObject *parent = nullptr);
    ~StreamSocket() override;

    // The bytes that have arrived since the last call, taken from the system in reads of at most `readSize`.
    QByteArray takeReceived();
    // Whether arriving bytes are taken from the system at all; when not, they wait in its buffer and the peer
    // is slowed down by it.
    void setReading(bool reading);

    // Queues bytes; they leave as the connection takes them.
    void write(const QByteArray &bytes);
    qint64 bytesToWrite() const { return m_outgoing.size() - m_sent; }
    // Ends the connection once every queued byte has left: the sending side is shut down, and the descriptor
    // closed once the peer has ended its input (whatever it still sends is discarded) or after `linger`.
    void closeWhenWritten(std::chrono::milliseconds linger = std::chrono::seconds(2));
    // Ends the connection at once; queued bytes are dropped.
    void abort();
    bool isOpen() const { return m_descriptor >= 0; }

    // Small: what one read takes is copied on into memory the system may first have to provide page by page,
    // and each notification should stay short however fast the peer sends.
    static constexpr qsizetype readSize = 64 * 1024;

signals:
    void readyRead();   // takeReceived() has bytes
    void inputEnded();  // the peer sends nothing more (it may still read)
    void bytesWritten(); // some queued bytes left
    void closed();      // the connection is over: ended here, reset by the peer or failed; emitted once

private:
    void receive();
    void send(bool tellProgress);
    void finishIfWritten();
    void close();

    // The queue drops the bytes it has sent once this many have gathered at its front.
    static constexpr qsizetype maxSentBytesQueued = 1024 * 1024;

    int m_descriptor;
    QSocketNotifier m_readNotifier;
    QSocketNotifier m_writeNotifier;
    QTimer m_linger;
    QByteArray m_received;
    QByteArray m_outgoing;
    qsizetype m_sent = 0;
    bool m_reading = true;
    bool m_inputEnded = false;
    bool m_closing = false; // closeWhenWritten was called
    bool m_discarding = false; // the sending side is shut: what arrives is thrown away until the end of input
    std::chrono::milliseconds m_lingerTime{};
};

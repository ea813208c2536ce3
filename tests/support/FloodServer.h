#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>

class QTcpServer;

// A loopback HTTP server on a thread of its own whose answers are too much or too
// slow: a chunked body or one without a length that runs to `total` bytes as fast as
// the client takes it, or a trickle of a few bytes at a time (one unless told). Running apart from the test's
// event loop, it writes whenever the socket lets it, so how much it got to send shows
// how much the client read. Paths in `tokenPaths` get a well-formed token instead.
class FloodServer {
public:
    enum class Body { chunked, closeDelimited, trickle };

    FloodServer(Body body, qint64 total, QStringList tokenPaths = {}, int trickleMs = 50,
                int trickleBytes = 1);
    ~FloodServer();

    QString baseURL() const;
    // Body bytes written to the sockets so far, over every answer.
    qint64 bodyBytesSent() const { return m_sent.load(); }
    // The most the kernel may hold of one connection's bytes, sent but not yet read, in
    // the two ends' socket buffers (this machine's TCP settings): bytes sent beyond what
    // the client read.
    static qint64 socketBuffers();

private:
    void serve(class QTcpSocket* socket);

    Body m_body;
    qint64 m_total;
    QStringList m_tokenPaths;
    int m_trickleMs;
    int m_trickleBytes;
    std::atomic<qint64> m_sent{0};
    QThread m_thread;
    QObject m_context; // lives on m_thread: what the server's work is queued to
    QTcpServer* m_server = nullptr;
    quint16 m_port = 0;
};

// The growth of this process's peak resident memory since the last reset(), in bytes.
class PeakMemory {
public:
    PeakMemory() { reset(); }
    void reset();
    qint64 growth() const;

private:
    qint64 m_start = 0;
};

#include "NetworkProbe.h"

#include <QCoroSignal>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTcpSocket>

#include <chrono>

namespace NetworkProbe {

QCoro::Task<Outcome> probe(QString host, quint16 port, double timeoutSeconds) {
    QTcpSocket socket;
    QElapsedTimer clock;
    clock.start();
    QDeadlineTimer deadline(static_cast<qint64>(timeoutSeconds * 1000));
    socket.connectToHost(host, port);
    // Whichever comes first ends the probe: connected, refused or unreachable, or the deadline.
    while (socket.state() != QAbstractSocket::ConnectedState &&
           socket.state() != QAbstractSocket::UnconnectedState) {
        const auto left = std::chrono::milliseconds(deadline.remainingTime());
        if (left.count() <= 0)
            break;
        const auto changed = co_await qCoro(&socket, &QAbstractSocket::stateChanged, left);
        if (!changed)
            break;
    }
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    const QAbstractSocket::SocketState state = socket.state();
    const QString error = socket.errorString();
    socket.abort();
    if (state == QAbstractSocket::ConnectedState)
        co_return Outcome{true, seconds, {}};
    if (state != QAbstractSocket::UnconnectedState)
        co_return Outcome{false, 0,
                          QStringLiteral("Timed out after ") +
                              QString::number(static_cast<int>(timeoutSeconds)) + QStringLiteral(" s")};
    co_return Outcome{false, 0, error};
}

} // namespace NetworkProbe

#pragma once

#include <QtGlobal>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

// Bounds on what one network reply may cost while it comes in.
namespace ReplyLimits {

// Has `session` read every plain-HTTP answer through a socket buffer of its own, as it
// reads every encrypted one: without it, Qt's network thread reads an unbuffered socket
// for as long as it has bytes, and never stops to hear a reply's read buffer size that
// comes after the answer began. The application's proxy, if any, still applies (on
// the socket). A session that was given a proxy factory keeps it.
void bufferSockets(QNetworkAccessManager& session);

// Qt's network thread reads at most `bytes` ahead of the reader instead of the whole
// answer as fast as the socket gives it, so a reader that stops (at its bound) leaves no
// backlog behind. Every start of the request is told: the first one and each one after a
// redirect, which Qt starts afresh without the size.
void bufferReads(QNetworkReply* reply, qint64 bytes);

// The slowest an answer may come once its first byte is in: every `windowMs` bring at
// least `windowBytes`. A steady answer finishes however long it is; one that trickles
// or keeps stalling is cut one window after its first byte at the latest.
struct Pace {
    int windowMs = 0;
    qint64 windowBytes = 0;
};

// Calls `tooSlow` once when the answer of `reply` comes slower than `pace`; `received`
// tells how many of its bytes have come so far. Stops when the reply finishes.
void keepPace(QNetworkReply* reply, Pace pace, std::function<qint64()> received,
              std::function<void()> tooSlow);

// For an answer read whole once it finishes (a picture): at most `maxBytes` are held, and
// the reply is aborted as soon as more wait or more are announced, or when it comes
// slower than `pace`.
void holdTo(QNetworkReply* reply, qint64 maxBytes, Pace pace);

} // namespace ReplyLimits

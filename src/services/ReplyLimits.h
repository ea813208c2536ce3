#pragma once

#include <QtGlobal>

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

// For an answer read whole once it finishes (a picture): at most `maxBytes` are held, the
// reply is aborted as soon as more wait or more are announced, and when `deadlineMs`
// passes before it finished, however steadily it came.
void holdTo(QNetworkReply* reply, qint64 maxBytes, int deadlineMs);

} // namespace ReplyLimits

#pragma once

#include <QtGlobal>

class QNetworkReply;

// Bounds on what one network reply may cost while it comes in.
namespace ReplyLimits {

// Qt's network thread reads at most `bytes` ahead of the reader instead of the whole
// answer as fast as the socket gives it, so a reader that stops (at its bound) leaves no
// backlog behind.
void bufferReads(QNetworkReply* reply, qint64 bytes);

// For an answer read whole once it finishes (a picture): at most `maxBytes` are held, the
// reply is aborted as soon as more wait or more are announced, and when `deadlineMs`
// passes before it finished, however steadily it came.
void holdTo(QNetworkReply* reply, qint64 maxBytes, int deadlineMs);

} // namespace ReplyLimits

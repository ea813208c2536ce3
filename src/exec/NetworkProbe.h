#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>

// One TCP connection attempt, closed as soon as it is made; no data is sent.
namespace NetworkProbe {

struct Outcome {
    bool ok = false;
    double seconds = 0; // the connect time, for a success
    QString error;      // what went wrong, for a failure

    friend bool operator==(const Outcome&, const Outcome&) = default;
};

// Never throws: a refusal, a failed lookup or no answer within `timeoutSeconds`
// ("Timed out after 5 s") all come back as a failure.
QCoro::Task<Outcome> probe(QString host, quint16 port, double timeoutSeconds);

// How the tools reach a host: `probe` on the machine, a loopback stand-in in tests.
using Probe = std::function<QCoro::Task<Outcome>(QString host, quint16 port, double timeoutSeconds)>;

} // namespace NetworkProbe

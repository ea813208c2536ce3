#pragma once

#include "Grant.h"

#include <QList>
#include <QString>

// One privacy (TCC) service the payload builder offers.
struct PPPCService {
    QString key;
    QString label;
    QList<Grant> grants; // offered besides "Not set", in the order shown
    bool deprecated27 = false;

    static const QList<PPPCService>& all();
    friend bool operator==(const PPPCService&, const PPPCService&) = default;
};

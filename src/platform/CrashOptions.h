#pragma once

#include "platform/CrashEvent.h"

#include <QString>

#include <functional>

// What the crash-reporting backend is started with.
struct CrashOptions {
    QString serviceAddress;
    QString releaseName;
    QString environment;
    bool sendDefaultPersonalData = false;
    bool installCrashHandler = true;
    bool trackAppHangs = false;
    bool attachStackTraces = true;
    double tracesSampleRate = 0.0;
    // Receives every event before it leaves and returns the event to send.
    std::function<CrashEvent(CrashEvent)> beforeSend;
};

#include "NotificationBus.h"

NotificationBus& NotificationBus::shared() {
    static NotificationBus* bus = new NotificationBus; // lives for the whole process
    return *bus;
}

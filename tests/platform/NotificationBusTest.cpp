#include "platform/NotificationBus.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

TEST(NotificationBus, IsOneProcessWideObject) {
    QSignalSpy spy(&NotificationBus::shared(), &NotificationBus::showPreflightExport);
    emit NotificationBus::shared().showPreflightExport();
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(&NotificationBus::shared(), &NotificationBus::shared());
}

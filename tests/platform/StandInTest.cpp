#include "platform/StandIn.h"

#include "support/RecordingStandIn.h"

#include <QStandardPaths>

#include <gtest/gtest.h>

TEST(StandIn, OpenAndRevealGoToTheDesktopBackend) {
    auto log = std::make_shared<RecordingStandIn::Log>();
    StandIn::setBackend(std::make_unique<RecordingStandIn>(log));
    const QUrl page(QStringLiteral("https://example.com/help"));
    const QList<QUrl> files = {QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt")),
                               QUrl::fromLocalFile(QStringLiteral("/tmp/b.csv"))};
    StandIn::open(page);
    StandIn::reveal(files);
    StandIn::setBackend(nullptr);
    EXPECT_EQ(log->opened, QList<QUrl>{page});
    ASSERT_EQ(log->revealed.size(), 1);
    EXPECT_EQ(log->revealed.first(), files);
}

TEST(StandIn, AppSupportIsTheDataFolderItself) {
    EXPECT_EQ(StandIn::appSupport().toLocalFile(), QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")));
}

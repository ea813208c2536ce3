#include "platform/FullDiskAccess.h"

#include "ShellPrinters.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(FullDiskAccessTest, GrantedExactlyWhileTheProbeFileOpens) {
    QTemporaryDir dir;
    const QString probe = dir.filePath(QStringLiteral("TCC.db"));
    const FullDiskAccess access(probe);
    EXPECT_FALSE(access.isGranted());
    {
        QFile file(probe);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_TRUE(access.isGranted()); // asked afresh on every call
    // A folder in its place opens as no file.
    EXPECT_FALSE(FullDiskAccess(dir.path()).isGranted());
    EXPECT_EQ(FullDiskAccess().probePath(),
              QStringLiteral("/Library/Application Support/com.apple.TCC/TCC.db"));
    EXPECT_EQ(FullDiskAccess::settingsURL().toString(),
              QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles"));
}

} // namespace

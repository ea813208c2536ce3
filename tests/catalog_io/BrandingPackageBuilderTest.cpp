#include "catalog_io/BrandingPackageBuilder.h"

#include "support/WriteFault.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace BrandingPackageBuilder;

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes, QFile::Permissions permissions = {}) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    if (permissions)
        f.setPermissions(permissions);
}

// Recording stand-ins for the macOS packaging tools: each logs its arguments,
// one a line, to <name>.args in the stub folder; pkgbuild also lists the
// staging tree with its modes and the work folder's mode, then writes its
// output package; productsign writes the signed copy.
class PackagingStubs {
public:
    PackagingStubs() {
        tools.chmod = QStringLiteral("/bin/chmod");
        tools.pkgbuild = script("pkgbuild", R"SH(root="$2"
(cd "$root" && find . -mindepth 1 -printf '%p %M\n' | LC_ALL=C sort) > "$dir/pkgbuild.tree"
stat -c '%a' "$(dirname "$root")" > "$dir/work.mode"
eval out=\${$#}
printf 'PKG' > "$out"
printf 'pkgbuild: wrote %s\n' "$out"
)SH");
        tools.productsign = script("productsign", R"SH(cat "$3" > "$4"
printf '+SIGNED' >> "$4"
printf 'productsign: signed\n'
)SH");
        tools.security = script("security", R"SH(cat <<'OUT'
  1) 0A1B2C3D "Apple Development: Dev (XYZ)"
  2) 4E5F6A7B "Developer ID Installer: Acme Corp (ABCDE12345)"

  3) 8C9D0E1F "Developer ID Installer:   "
  4) 1111AAAA "Developer ID Installer: Acme Corp (ABCDE12345)"
  5) 2222BBBB "Developer ID Installer: unterminated
     3 valid identities found
OUT
)SH");
    }

    QString script(const QString& name, const QString& body) {
        const QString path = dir.filePath(name);
        const QString text =
            QStringLiteral(
                "#!/bin/sh\ndir='%1'\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$dir/%2.args\"\n%3")
                .arg(dir.path(), name, body);
        writeFile(path, text.toUtf8(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    QStringList args(const QString& name) const {
        const QByteArray text = readAll(dir.filePath(name + ".args"));
        QStringList lines = QString::fromUtf8(text).split('\n');
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }
    bool ran(const QString& name) const { return QFileInfo::exists(dir.filePath(name + ".args")); }
    QString tree() const { return QString::fromUtf8(readAll(dir.filePath("pkgbuild.tree"))); }
    QString workMode() const { return QString::fromUtf8(readAll(dir.filePath("work.mode"))).trimmed(); }

    QTemporaryDir dir;
    PackageTools tools;
};

class BrandingBuild : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(files.isValid());
        logo = files.filePath("logo.png");
        writeFile(logo, "logo", QFile::ReadOwner | QFile::WriteOwner);
        tool = files.filePath("tool.sh");
        writeFile(tool, "#!/bin/sh\n", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        destination = files.filePath("Branding.pkg");
    }

    BuildRequest request(QMap<QString, QString> sources,
                         std::optional<QString> identity = std::nullopt) const {
        return {sources, "com.example.branding", "1.2", identity, destination};
    }

    QString buildError(const BuildRequest& r) const {
        try {
            build(r, stubs.tools);
        } catch (const BuildError& e) {
            return e.message();
        }
        return QStringLiteral("(no error)");
    }

    QTemporaryDir files;
    PackagingStubs stubs;
    QString logo, tool, destination;
};

} // namespace

TEST_F(BrandingBuild, UnsignedPackageStagesEverySourceWithInstallerModes) {
    const QString log =
        build(request({{"/Library/Branding/logo.png", logo}, {"/usr/local/bin/tool", tool}}, QString()),
              stubs.tools);

    const QStringList a = stubs.args("pkgbuild");
    ASSERT_EQ(a.size(), 11);
    const QString work = QFileInfo(a[1]).path();
    EXPECT_EQ(
        a, (QStringList{"--root", work + "/root", "--identifier", "com.example.branding", "--version", "1.2",
                        "--install-location", "/", "--ownership", "recommended", work + "/unsigned.pkg"}));
    EXPECT_EQ(stubs.args("chmod"), QStringList()); // the real chmod, not a stub
    EXPECT_EQ(log, "pkgbuild: wrote " + work + "/unsigned.pkg\n");
    EXPECT_FALSE(stubs.ran("productsign"));

    EXPECT_EQ(stubs.tree().toStdString(), "./Library drwxr-xr-x\n"
                                          "./Library/Branding drwxr-xr-x\n"
                                          "./Library/Branding/logo.png -rw-r--r--\n"
                                          "./usr drwxr-xr-x\n"
                                          "./usr/local drwxr-xr-x\n"
                                          "./usr/local/bin drwxr-xr-x\n"
                                          "./usr/local/bin/tool -rwxr-xr-x\n");
    EXPECT_EQ(stubs.workMode(), "700");
    EXPECT_EQ(readAll(destination), "PKG");
    EXPECT_FALSE(QFileInfo::exists(work)) << "the work folder outlived the build";
}

TEST_F(BrandingBuild, SigningIdentityRunsProductsignAndAppendsItsOutput) {
    const QString identity = "Developer ID Installer: Acme Corp (ABCDE12345)";
    const QString log = build(request({}, identity), stubs.tools);

    const QString work = QFileInfo(stubs.args("pkgbuild").value(1)).path();
    EXPECT_EQ(stubs.args("productsign"),
              (QStringList{"--sign", identity, work + "/unsigned.pkg", work + "/signed.pkg"}));
    EXPECT_EQ(log, "pkgbuild: wrote " + work + "/unsigned.pkg\nproductsign: signed\n");
    EXPECT_EQ(readAll(destination), "PKG+SIGNED");
    EXPECT_EQ(stubs.tree(), ""); // no sources: an empty payload is still a package
}

TEST_F(BrandingBuild, ReplacesAnExistingPackageAndKeepsItWhenTheBuildFails) {
    writeFile(destination, "OLD");
    build(request({{"/Library/logo.png", logo}}), stubs.tools);
    EXPECT_EQ(readAll(destination), "PKG");

    writeFile(destination, "OLD");
    stubs.tools.pkgbuild = stubs.script("pkgbuild", "printf '  pkgbuild: cannot write\\n\\n'\nexit 1\n");
    EXPECT_EQ(buildError(request({{"/Library/logo.png", logo}})),
              "pkgbuild failed (1): pkgbuild: cannot write");
    EXPECT_EQ(readAll(destination), "OLD");
    EXPECT_EQ(QDir(QFileInfo(destination).path()).entryList(QDir::Files),
              (QStringList{"Branding.pkg", "logo.png", "tool.sh"}))
        << "a temporary file was left beside the destination";
}

TEST_F(BrandingBuild, APackageThatCannotBeWrittenWholeFailsAndKeepsTheOldOne) {
    // pkgbuild lifts the file-size limit for itself: only the copy to the destination meets it.
    stubs.tools.pkgbuild = stubs.script(
        "pkgbuild", "ulimit -f unlimited\neval out=\\${$#}\nhead -c 40000 /dev/zero > \"$out\"\n");
    WriteFault::forEachKind([&](WriteFault& fault) {
        destination = fault.put("Branding.pkg", "OLD");
        fault.arm();
        const QString error = buildError(request({{"/Library/logo.png", logo}}));
        fault.disarm();
        EXPECT_EQ(error, "Could not write " + destination + ": " + fault.reason());
        EXPECT_EQ(readAll(destination), "OLD");
    });
}

TEST_F(BrandingBuild, FailingProductsignReportsItsStatusAndOutput) {
    stubs.tools.productsign = stubs.script("productsign", "echo 'no identity found' >&2\nexit 3\n");
    EXPECT_EQ(buildError(request({}, "Developer ID Installer: X")),
              "productsign failed (3): no identity found");
    EXPECT_FALSE(QFileInfo::exists(destination));
}

TEST_F(BrandingBuild, RefusesUnsafeRequestsBeforeRunningAnyTool) {
    const struct {
        QString target;
        QString identifier;
        QString version;
        QString error;
    } cases[] = {
        {"Library/logo.png", "com.example", "1", "Target path must be absolute: Library/logo.png"},
        {"/Library/../../etc/passwd", "com.example", "1",
         "Target path must not contain empty, \".\" or \"..\" parts: /Library/../../etc/passwd"},
        {"/Library//logo.png", "com.example", "1",
         "Target path must not contain empty, \".\" or \"..\" parts: /Library//logo.png"},
        {"/Library/./logo.png", "com.example", "1",
         "Target path must not contain empty, \".\" or \"..\" parts: /Library/./logo.png"},
        {"/", "com.example", "1", "Target path must not contain empty, \".\" or \"..\" parts: /"},
        {"/Library/", "com.example", "1",
         "Target path must not contain empty, \".\" or \"..\" parts: /Library/"},
        {"/Library/logo.png", "", "1", "The package identifier must not be empty or start with \"-\"."},
        {"/Library/logo.png", "-evil", "1", "The package identifier must not be empty or start with \"-\"."},
        {"/Library/logo.png", "com.example", "",
         "The package version must not be empty or start with \"-\"."},
        {"/Library/logo.png", "com.example", "--root",
         "The package version must not be empty or start with \"-\"."},
    };
    // Where the packaging tools are missing (any machine but a Mac), the request's own
    // fault is still the one reported.
    PackageTools noMac = stubs.tools;
    noMac.pkgbuild = files.filePath("nowhere/pkgbuild");
    for (const auto& c : cases) {
        BuildRequest r{{{c.target, logo}}, c.identifier, c.version, std::nullopt, destination};
        EXPECT_EQ(buildError(r), c.error) << c.target.toStdString();
        try {
            build(r, noMac);
            ADD_FAILURE() << "built without pkgbuild: " << c.target.toStdString();
        } catch (const BuildError& e) {
            EXPECT_EQ(e.message().toStdString(), c.error.toStdString());
        }
    }
    EXPECT_FALSE(stubs.ran("pkgbuild"));
    EXPECT_FALSE(QFileInfo::exists(destination));
}

TEST_F(BrandingBuild, MissingToolNamesTheFirstToolABuildWouldMiss) {
    EXPECT_EQ(BrandingPackageBuilder::missingTool(true, stubs.tools), std::nullopt);
    PackageTools noMac = stubs.tools;
    noMac.productsign = files.filePath("nowhere/productsign");
    EXPECT_EQ(BrandingPackageBuilder::missingTool(false, noMac), std::nullopt)
        << "unsigned needs no productsign";
    EXPECT_EQ(BrandingPackageBuilder::missingTool(true, noMac),
              "productsign was not found at " + noMac.productsign +
                  ". Building an installer package needs macOS.");
    noMac.pkgbuild = files.filePath("nowhere/pkgbuild");
    EXPECT_EQ(BrandingPackageBuilder::missingTool(true, noMac),
              "pkgbuild was not found at " + noMac.pkgbuild + ". Building an installer package needs macOS.");
}

TEST_F(BrandingBuild, MissingToolOrSourceIsNamedInTheError) {
    EXPECT_EQ(buildError(request({{"/Library/logo.png", files.filePath("missing.png")}})).left(13),
              "Could not cop");

    PackageTools noMac = stubs.tools;
    noMac.pkgbuild = files.filePath("nowhere/pkgbuild");
    BuildRequest r = request({});
    try {
        build(r, noMac);
        FAIL() << "built without pkgbuild";
    } catch (const BuildError& e) {
        EXPECT_EQ(e.message(), "pkgbuild was not found at " + noMac.pkgbuild +
                                   ". Building an installer package needs macOS.");
    }
    noMac = stubs.tools;
    noMac.productsign = files.filePath("nowhere/productsign");
    r.signingIdentity = "Developer ID Installer: X";
    EXPECT_THROW(build(r, noMac), BuildError);
    EXPECT_FALSE(stubs.ran("pkgbuild"));
}

TEST(BrandingInstallerIdentities, ListsDeveloperIdInstallerNamesInOutputOrder) {
    PackagingStubs stubs;
    EXPECT_EQ(installerIdentities(stubs.tools),
              (QStringList{"Developer ID Installer: Acme Corp (ABCDE12345)",
                           "Developer ID Installer: Acme Corp (ABCDE12345)"}));
    EXPECT_EQ(stubs.args("security"), (QStringList{"find-identity", "-v", "-p", "basic"}));

    stubs.tools.security = stubs.script("security", "echo 'keychain locked'\nexit 1\n");
    EXPECT_TRUE(installerIdentities(stubs.tools).isEmpty());
    stubs.tools.security = stubs.dir.filePath("absent/security");
    EXPECT_TRUE(installerIdentities(stubs.tools).isEmpty());
}

TEST(BrandingReferences, FindsAbsoluteLocalPathsInBrandingKeys) {
    const ConfigDict manager{
        {"icon",
         ConfigDict{{"light", "/Library/Branding/light.png"}, {"dark", "/Library/Branding/dark.png"}}},
        {"banner", "https://example.com/banner.png"},
        {"background", "/Library/Branding/shared.jpg"},
        {"title", "/not/a/branding/key.png"},
        {"enrollmentActions", ConfigArray{ConfigDict{{"icon", "/Applications/Safari.app"}},
                                          ConfigDict{{"icon", "/Library/Branding/action.png"}}}},
    };
    const ConfigDict checklist{
        {"icon", "~/icon.png"},
        {"background", ConfigValue::strings({"/Library/a.png", "/Library/b.png"})},
        {"steps", ConfigArray{"not a step", ConfigDict{{"image", "/Library/Branding/shared.jpg"}},
                              ConfigDict{{"document", "/Library/Docs/"}},
                              ConfigDict{{"icon", "/Library/Branding/step.png"},
                                         {"movie", "/Library/Branding/intro.mov"}}}},
    };
    const ConfigDict welcome{{"background", "/Library/Branding/welcome.heic"}};

    const QList<LocalAssetReference> refs = references(manager, checklist, welcome);
    QStringList seen;
    for (const auto& r : refs)
        seen << r.id();
    EXPECT_EQ(seen, (QStringList{
                        "com.jamf.setupmanager|icon.light|/Library/Branding/light.png",
                        "com.jamf.setupmanager|icon.dark|/Library/Branding/dark.png",
                        "com.jamf.setupmanager|background|/Library/Branding/shared.jpg",
                        "com.jamf.setupmanager|enrollmentActions[1].icon|/Library/Branding/action.png",
                        "com.jamf.setupchecklist|steps[2].icon|/Library/Branding/step.png",
                        "com.jamf.setupchecklist|steps[2].movie|/Library/Branding/intro.mov",
                        "com.jamf.setup.welcome|background|/Library/Branding/welcome.heic",
                    }));
    EXPECT_TRUE(references({}, {}, {}).isEmpty());
}

#include "catalog_io/InstallomatorCatalog.h"
#include "catalog_io/InstallomatorIconMatcher.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {
QStringList labelsOf(const QList<InstallomatorLabel>& results) {
    QStringList l;
    for (const auto& r : results)
        l << r.label;
    return l;
}
} // namespace

TEST(InstallomatorCatalog, ParsesLinesCommentsAndEveryLineBreak) {
    EXPECT_EQ(InstallomatorCatalog::parse("# comment\n\n   zoom  \n"), QStringList{"zoom"});
    EXPECT_EQ(InstallomatorCatalog::parse("a\r\nb\r\n#c\r\n"), InstallomatorCatalog::parse("a\nb\n#c\n"));
    EXPECT_EQ(InstallomatorCatalog::parse("a\rb\vc\fd\u0085e\u2028f\u2029g"),
              (QStringList{"a", "b", "c", "d", "e", "f", "g"}));
    // Horizontal spaces only are trimmed; inner text is kept as written.
    EXPECT_EQ(InstallomatorCatalog::parse("\t\u00A0Mixed Case\u2003\n  # indented comment\nx#y"),
              (QStringList{"Mixed Case", "x#y"}));
    EXPECT_EQ(InstallomatorCatalog::parse("dup\ndup"), (QStringList{"dup", "dup"}));
    EXPECT_TRUE(InstallomatorCatalog::parse("").isEmpty());
    EXPECT_EQ(InstallomatorCatalog::parseUtf8("zoom\nslack\n"), (QStringList{"zoom", "slack"}));
    EXPECT_TRUE(InstallomatorCatalog::parseUtf8("zoom\n\xff\xfeslack\n").isEmpty());
}

TEST(InstallomatorCatalog, BundledListIsCompiledIn) {
    const InstallomatorCatalog& catalog = InstallomatorCatalog::shared();
    EXPECT_GT(catalog.labels().size(), 1000);
    for (const char* label : {"googlechromepkg", "zoom", "1password8", "microsoftteamsnew", "slack"})
        EXPECT_TRUE(catalog.labelSet().contains(label)) << label;
    EXPECT_FALSE(catalog.labelSet().contains("# One label per line; lines starting with # are comments."));
    EXPECT_EQ(&InstallomatorCatalog::shared(), &catalog);
    EXPECT_EQ(InstallomatorCatalog::loadBundledLabels(), catalog.labels());
}

TEST(InstallomatorCatalog, Search) {
    const InstallomatorCatalog catalog({"zoomclient", "googlechromepkg", "chromium", "googlechrome",
                                        "adobereaderdc", "xgooglechromex", "zoom"});
    // The compact query finds both Chrome labels by prefix, ahead of a label
    // that only contains it and one found through its display name.
    EXPECT_EQ(labelsOf(catalog.search("Google Chrome", 10)),
              (QStringList{"googlechromepkg", "googlechrome", "xgooglechromex"}));
    EXPECT_EQ(labelsOf(catalog.search("chrome", 10)),
              (QStringList{"googlechromepkg", "googlechrome", "xgooglechromex"}));
    EXPECT_EQ(labelsOf(catalog.search("acrobat reader", 10)), QStringList{"adobereaderdc"});
    EXPECT_EQ(labelsOf(catalog.search("ZOOM", 10)), (QStringList{"zoomclient", "zoom"}));
    EXPECT_EQ(labelsOf(catalog.search("   ", 3)), (QStringList{"zoomclient", "googlechromepkg", "chromium"}));
    EXPECT_EQ(labelsOf(catalog.search("", 100)).size(), 7);
    EXPECT_EQ(catalog.search("zoom", 10)[0], (InstallomatorLabel{"zoomclient", "Zoom Client"}));
    EXPECT_TRUE(catalog.search("nothing", 10).isEmpty());

    QStringList many;
    for (int i = 0; i < 15; ++i)
        many << QString("app%1").arg(i);
    many.prepend("myapp");
    const InstallomatorCatalog big(many);
    const auto twelve = big.search("app", 12);
    EXPECT_EQ(labelsOf(twelve), many.mid(1, 12));

    const InstallomatorCatalog empty({});
    EXPECT_TRUE(empty.search("", 12).isEmpty());
    EXPECT_TRUE(empty.search("zoom", 12).isEmpty());
}

TEST(InstallomatorCatalog, PrettyLabels) {
    const struct {
        const char* label;
        const char* name;
    } cases[] = {
        {"1password8", "1Password"},
        {"zoomclient", "Zoom Client"},
        {"firefoxpkg_intl", "Firefox (Intl)"},
        {"installomator", "Installomator"},
        {"adobe-photoshop_pkg", "Adobe photoshop"},
        {"microsoftremotedesktop", "Microsoft remotedesktop"},
        {"eclipsetemurin17", "Eclipse Temurin 17"},
        {"applegarageband", "Apple garageband"},
        {"__odd--name__", "Odd name"},
        {"pkg", ""},
        {"somethingpkg", "Something"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InstallomatorCatalog::prettyLabel(c.label), c.name) << c.label;

    const auto& pretty = InstallomatorCatalog::pretty();
    ASSERT_EQ(pretty.size(), 62);
    EXPECT_EQ(pretty.first(), (std::pair<QString, QString>{"1password8", "1Password"}));
    EXPECT_EQ(pretty[2], (std::pair<QString, QString>{"googlechromepkg", "Google Chrome"}));
    EXPECT_EQ(pretty.last(), (std::pair<QString, QString>{"installomator", "Installomator"}));
    QSet<QString> keys;
    for (const auto& [label, name] : pretty)
        keys.insert(label);
    EXPECT_EQ(keys.size(), 62);
    const QList<std::pair<const char*, const char*>> spots{
        {"microsoftcompanyportal", "Microsoft Company Portal"},
        {"adobecreativeclouddesktop", "Adobe Creative Cloud"},
        {"jetbrainsintellijidea", "IntelliJ IDEA"},
        {"nodejs", "Node.js"},
        {"docker", "Docker Desktop"},
        {"obs", "OBS Studio"},
        {"swiftdialog", "swiftDialog"},
        {"dockutil", "dockutil"},
        {"microsoftteamsnew", "Microsoft Teams (new)"},
        {"googlechromeenterprise", "Google Chrome (Enterprise)"}};
    for (const auto& [label, name] : spots)
        EXPECT_EQ(InstallomatorCatalog::prettyLabel(label), name) << label;

    EXPECT_EQ(InstallomatorCatalog::vendorPrefixes().size(), 10);
    for (const auto& [prefix, replacement] : InstallomatorCatalog::vendorPrefixes())
        EXPECT_TRUE(replacement.endsWith(' ') && !replacement.endsWith("  ")) << prefix.toStdString();
}

TEST(InstallomatorCatalog, ActionForALabel) {
    const struct {
        const char* label;
        ConfigDict dict;
    } cases[] = {
        {"zoom", {{"label", "Zoom"}, {"installomator", "zoom"}, {"icon", "/Applications/zoom.us.app"}}},
        {"googlechromepkg",
         {{"label", "Google Chrome"},
          {"installomator", "googlechromepkg"},
          {"icon", "/Applications/Google Chrome.app"}}},
        {"firefox",
         {{"label", "Firefox"}, {"installomator", "firefox"}, {"icon", "/Applications/Firefox.app"}}},
        {"1password8",
         {{"label", "1Password"}, {"installomator", "1password8"}, {"icon", "/Applications/1Password.app"}}},
        {"microsoftteams",
         {{"label", "Microsoft Teams"},
          {"installomator", "microsoftteams"},
          {"icon", "/Applications/Microsoft Teams.app"}}},
        {"vlc", {{"label", "VLC"}, {"installomator", "vlc"}, {"icon", "symbol:arrow.down.circle"}}},
    };
    for (const auto& c : cases) {
        const ConfigDict d = InstallomatorCatalog::actionDict(c.label);
        EXPECT_EQ(d, c.dict) << c.label;
        EXPECT_EQ(d.keys(), c.dict.keys());
    }
    EXPECT_EQ(InstallomatorCatalog::appPathHint().size(), 8);
}

TEST(InstallomatorIconMatcher, NormalizeAndStrip) {
    EXPECT_EQ(InstallomatorIconMatcher::normalize("Google Chrome (Enterprise)"), "googlechromeenterprise");
    EXPECT_EQ(InstallomatorIconMatcher::normalize("Zoom.us – Ünïcode_名前 1.2"),
              QString::fromUtf8("zoomusünïcode名前12"));
    EXPECT_EQ(InstallomatorIconMatcher::normalize("-._ ()"), "");
    const struct {
        const char* label;
        const char* key;
    } cases[] = {
        {"firefoxpkg_intl", "firefox"},
        {"zoomclient", "zoom"},
        {"microsoftteamsnew", "microsoftteams"},
        {"app", "app"},
        {"cloudapp", "cloud"},
        {"googlechromepkg", "googlechrome"},
        {"toolarm64dmg", "tool"},
        {"abpkg", "abpkg"},
        {"abcpkg", "abc"},
        {"Foo-Universal", "foo"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InstallomatorIconMatcher::stripped(c.label), c.key) << c.label;
    EXPECT_EQ(InstallomatorIconMatcher::suffixes(),
              (QStringList{"pkgintl", "pkg", "dmg", "universal", "intel", "arm64", "arm", "enterprise",
                           "client", "app", "new"}));
}

TEST(InstallomatorIconMatcher, IndexAndMatch) {
    const AppInstallerTitle zoom1{"1", "Zoom", "us.zoom.xos", "Zoom", "https://icons.example/zoom1.png"};
    const AppInstallerTitle zoom2{"2", "Zoom", "com.other.zoom", "Other", "https://icons.example/zoom2.png"};
    const AppInstallerTitle chrome{"3", "Google Chrome", "com.google.Chrome", "Google",
                                   "https://icons.example/chrome.png"};
    const AppInstallerTitle firefox{"4", "Mozilla Firefox", "org.mozilla.firefox.", "Mozilla",
                                    "https://icons.example/ff.png"};
    const AppInstallerTitle nameless{"5", "", "", "", "https://icons.example/none.png"};
    const auto index = InstallomatorIconMatcher::index({zoom1, zoom2, chrome, firefox, nameless});

    EXPECT_EQ(index.value("zoom"), zoom1);
    EXPECT_EQ(index.value("xos"), zoom1);
    EXPECT_EQ(index.value("googlechrome"), chrome);
    EXPECT_EQ(index.value("chrome"), chrome);
    EXPECT_EQ(index.value("firefox"), firefox);
    EXPECT_FALSE(index.contains(""));

    using InstallomatorIconMatcher::match;
    EXPECT_EQ(match("googlechromepkg", "Google Chrome", index), chrome);
    EXPECT_EQ(match("zoomclient", "Zoom Client", index), zoom1);
    EXPECT_EQ(match("firefoxpkg_intl", "Firefox (Intl)", index), firefox);
    EXPECT_EQ(match("chrome", "", index), chrome);
    EXPECT_EQ(match("vlc", "VLC", index), std::nullopt);
    EXPECT_EQ(match("zoom", "Zoom", {}), std::nullopt);
}

#include "catalog_io/BundleCatalog.h"

#include <gtest/gtest.h>

namespace {
const QString fixtures = QStringLiteral(TESSELLON_TEST_DATA "/catalog");
const QStringList fixtureFolders{fixtures + "/Applications", fixtures + "/System"};

QStringList ids(const QList<BundleEntry>& entries) {
    QStringList l;
    for (const BundleEntry& e : entries)
        l << e.bundleID;
    return l;
}
} // namespace

TEST(BundleCatalog, CuratedList) {
    const auto& list = BundleCatalog::curated();
    ASSERT_EQ(list.size(), 42);
    const struct {
        int index;
        BundleEntry entry;
    } spots[] = {
        {0, {"Safari", "com.apple.Safari", "Browser"}},
        {4, {"Arc", "company.thebrowser.Browser", "Browser"}},
        {8, {"Spark", "com.readdle.SparkDesktop", "Mail"}},
        {10, {"zoom.us", "us.zoom.xos", "Meetings"}},
        {11, {"Webex", "Cisco-Systems.Spark", "Meetings"}},
        {13, {"Google Meet (Chrome)", "com.google.Chrome", "Meetings"}},
        {17, {"PDF Expert", "com.readdle.PDFExpert-Mac", "PDF"}},
        {21, {"Self Service+", "com.jamf.selfserviceplus", "Jamf"}},
        {22, {"Self Service", "com.jamfsoftware.selfservice.mac", "Jamf"}},
        {25, {"Apps (Launchpad)", "com.apple.apps.launcher", "System"}},
        {30, {"Company Portal", "com.microsoft.CompanyPortalMac", "Microsoft"}},
        {33, {"Microsoft PowerPoint", "com.microsoft.Powerpoint", "Microsoft"}},
        {35, {"Microsoft OneNote", "com.microsoft.onenote.mac", "Microsoft"}},
        {40, {"Notion", "notion.id", "Other"}},
        {41, {"Figma", "com.figma.Desktop", "Other"}},
    };
    for (const auto& s : spots)
        EXPECT_EQ(list[s.index], s.entry) << s.index;
    QStringList categories;
    for (const BundleEntry& e : list)
        if (categories.isEmpty() || categories.last() != e.category)
            categories << e.category;
    EXPECT_EQ(categories, (QStringList{"Browser", "Mail", "Meetings", "PDF", "Text", "Jamf", "System",
                                       "Microsoft", "Other"}));
}

TEST(BundleCatalog, ScanReadsXmlAndBinaryInfoPlists) {
    const QList<BundleEntry> scanned = BundleCatalog::scanInstalledApps(fixtureFolders);
    // Capitalised names sort before lower-case ones; sub-folders, other suffixes,
    // unreadable plists and missing or empty identifiers are skipped; the first
    // folder wins a shared identifier.
    const QList<BundleEntry> expected{
        {"Beta Display", "com.example.beta", "Installed"},
        {"Delta Name", "com.example.delta", "Installed"},
        {"Gamma", "com.example.gamma", "Installed"},
        {"Safari Installed", "com.apple.Safari", "Installed"},
        {"Alpha Name", "com.example.alpha", "Installed"},
        {"Zeta", "com.example.zeta", "Installed"},
    };
    EXPECT_EQ(scanned, expected);
    EXPECT_EQ(BundleCatalog::scanInstalledApps({fixtures + "/missing", fixtures + "/System"}),
              (QList<BundleEntry>{{"System Beta", "com.example.beta", "Installed"},
                                  {"Zeta", "com.example.zeta", "Installed"}}));
    EXPECT_EQ(BundleCatalog::defaultFolders(), (QStringList{"/Applications", "/System/Applications"}));
}

TEST(BundleCatalog, AllAndSearch) {
    const QList<BundleEntry> entries = BundleCatalog::all(BundleCatalog::scanInstalledApps(fixtureFolders));
    ASSERT_EQ(entries.size(), 42 + 5);
    EXPECT_EQ(entries.mid(0, 42), BundleCatalog::curated());
    EXPECT_EQ(ids(entries.mid(42)), (QStringList{"com.example.beta", "com.example.delta", "com.example.gamma",
                                                 "com.example.alpha", "com.example.zeta"}));
    EXPECT_EQ(entries[0], (BundleEntry{"Safari", "com.apple.Safari", "Browser"}));

    EXPECT_EQ(BundleCatalog::search("", entries), entries.mid(0, 24));
    const auto microsoft = BundleCatalog::search("microsoft", entries);
    EXPECT_EQ(ids(microsoft),
              (QStringList{"com.microsoft.edgemac", "com.microsoft.Outlook", "com.microsoft.teams2",
                           "com.microsoft.VSCode", "com.microsoft.CompanyPortalMac", "com.microsoft.Word",
                           "com.microsoft.Excel", "com.microsoft.Powerpoint", "com.microsoft.OneDrive",
                           "com.microsoft.onenote.mac"}));
    EXPECT_EQ(ids(BundleCatalog::search("INSTALLED", entries)).size(), 5);
    EXPECT_EQ(ids(BundleCatalog::search("Gamma", entries)), QStringList{"com.example.gamma"});
    EXPECT_TRUE(BundleCatalog::search(" gamma", entries).isEmpty());
    EXPECT_EQ(BundleCatalog::search("e", entries).size(), 24);
    // Without the default folders (this machine), the curated list alone.
    EXPECT_EQ(BundleCatalog::all(), BundleCatalog::all(BundleCatalog::installedApps()));
}

TEST(BundleCatalog, Names) {
    const struct {
        const char* id;
        const char* name;
    } cases[] = {
        {"com.google.Chrome", "Google Chrome"},
        {"com.example.MyApp", "MyApp"},
        {"com.example.beta", "beta"},
        {"com.example.", "com.example."},
        {"", ""},
        {"single", "single"},
        {"COM.GOOGLE.CHROME", "CHROME"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BundleCatalog::name(c.id), c.name) << c.id;
}

TEST(BundleCatalog, FixedTables) {
    QStringList scriptKeys;
    for (const auto& k : BundleCatalog::scriptKeys())
        scriptKeys << k.key + "|" + k.title;
    EXPECT_EQ(scriptKeys,
              (QStringList{"prepareScript|Prepare", "activateScript|Activate", "buttonScript|Action button",
                           "updateStatusScript|Update status", "willContinueScript|Will continue"}));
    EXPECT_EQ(
        BundleCatalog::scriptKeys()[3].help,
        "Polled once per second after the button. Exit 0 = completed, 1 = not yet. Keep it small and fast.");
    EXPECT_EQ(BundleCatalog::scriptKeys()[0].help, "When the step is loaded and just before it is shown. "
                                                   "Check resources; set status to error if missing.");
    EXPECT_EQ(BundleCatalog::scriptKeys()[1].help, "Right before the step is shown, after prepare.");
    EXPECT_EQ(BundleCatalog::scriptKeys()[2].help,
              "When the user clicks the action button (or openAutomatically fires).");
    EXPECT_EQ(BundleCatalog::scriptKeys()[4].help,
              "When the user clicks Continue. Clean up, quit apps you launched.");
    EXPECT_EQ(BundleCatalog::windowPositions(), (QStringList{"center", "left", "right", "focus"}));

    QStringList schemes;
    for (const auto& s : BundleCatalog::urlSchemes())
        schemes << s.value + "|" + s.label;
    EXPECT_EQ(schemes,
              (QStringList{"http|Web browser (also https, public.html)", "mailto|Email",
                           "webcal|Calendar subscriptions", "ftp|FTP", "ssh|SSH", "vnc|Screen sharing"}));
    QStringList types;
    for (const auto& t : BundleCatalog::utis())
        types << t.value + "|" + t.label;
    EXPECT_EQ(types, (QStringList{"com.adobe.pdf|PDF", "public.text|Plain text", "public.html|HTML",
                                  "public.png|PNG image", "public.jpeg|JPEG image",
                                  "com.microsoft.word.doc|Word .doc",
                                  "org.openxmlformats.wordprocessingml.document|Word .docx",
                                  "public.comma-separated-values-text|CSV", "public.zip-archive|ZIP"}));
    EXPECT_EQ(BundleCatalog::languages(),
              (QStringList{"en-US", "en-GB", "de", "fr", "nl", "es", "it", "pt-BR",   "pt-PT",   "da",
                           "sv",    "nb",    "fi", "pl", "tr", "ja", "ko", "zh-Hans", "zh-Hant", "he"}));
}

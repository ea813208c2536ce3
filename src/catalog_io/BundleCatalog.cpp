#include "BundleCatalog.h"

#include "model/ConfigDict.h"
#include "model/PlistCodec.h"
#include "platform/PlistFile.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <algorithm>

namespace {
constexpr qsizetype kSearchLimit = 24;

bool codePointLess(const QString& a, const QString& b) {
    const QList<uint> ua = a.toUcs4();
    const QList<uint> ub = b.toUcs4();
    return std::lexicographical_compare(ua.begin(), ua.end(), ub.begin(), ub.end());
}

const QString* stringValue(const ConfigDict& dict, const char* key) {
    const ConfigValue* v = dict.find(QLatin1String(key));
    return v ? v->asString() : nullptr;
}
} // namespace

namespace BundleCatalog {

std::optional<ConfigDict> infoDictionary(const QString& bundlePath) {
    return PlistFile::readDictionary(bundlePath + QStringLiteral("/Contents/Info.plist"));
}

const QList<BundleEntry>& curated() {
    static const QList<BundleEntry> list{
        {"Safari", "com.apple.Safari", "Browser"},
        {"Google Chrome", "com.google.Chrome", "Browser"},
        {"Firefox", "org.mozilla.firefox", "Browser"},
        {"Microsoft Edge", "com.microsoft.edgemac", "Browser"},
        {"Arc", "company.thebrowser.Browser", "Browser"},
        {"Brave", "com.brave.Browser", "Browser"},
        {"Apple Mail", "com.apple.mail", "Mail"},
        {"Microsoft Outlook", "com.microsoft.Outlook", "Mail"},
        {"Spark", "com.readdle.SparkDesktop", "Mail"},
        {"Microsoft Teams", "com.microsoft.teams2", "Meetings"},
        {"zoom.us", "us.zoom.xos", "Meetings"},
        {"Webex", "Cisco-Systems.Spark", "Meetings"},
        {"Slack", "com.tinyspeck.slackmacgap", "Meetings"},
        {"Google Meet (Chrome)", "com.google.Chrome", "Meetings"},
        {"Preview", "com.apple.Preview", "PDF"},
        {"Adobe Acrobat Pro", "com.adobe.Acrobat.Pro", "PDF"},
        {"Adobe Acrobat Reader", "com.adobe.Reader", "PDF"},
        {"PDF Expert", "com.readdle.PDFExpert-Mac", "PDF"},
        {"TextEdit", "com.apple.TextEdit", "Text"},
        {"BBEdit", "com.barebones.bbedit", "Text"},
        {"Visual Studio Code", "com.microsoft.VSCode", "Text"},
        {"Self Service+", "com.jamf.selfserviceplus", "Jamf"},
        {"Self Service", "com.jamfsoftware.selfservice.mac", "Jamf"},
        {"Jamf Connect", "com.jamf.connect", "Jamf"},
        {"System Settings", "com.apple.systempreferences", "System"},
        {"Apps (Launchpad)", "com.apple.apps.launcher", "System"},
        {"Calculator", "com.apple.calculator", "System"},
        {"Notes", "com.apple.Notes", "System"},
        {"Screen Sharing", "com.apple.ScreenSharing", "System"},
        {"Terminal", "com.apple.Terminal", "System"},
        {"Company Portal", "com.microsoft.CompanyPortalMac", "Microsoft"},
        {"Microsoft Word", "com.microsoft.Word", "Microsoft"},
        {"Microsoft Excel", "com.microsoft.Excel", "Microsoft"},
        {"Microsoft PowerPoint", "com.microsoft.Powerpoint", "Microsoft"},
        {"Microsoft OneDrive", "com.microsoft.OneDrive", "Microsoft"},
        {"Microsoft OneNote", "com.microsoft.onenote.mac", "Microsoft"},
        {"Google Drive", "com.google.GoogleDrive", "Other"},
        {"1Password", "com.1password.1password", "Other"},
        {"Dropbox", "com.getdropbox.dropbox", "Other"},
        {"Spotify", "com.spotify.client", "Other"},
        {"Notion", "notion.id", "Other"},
        {"Figma", "com.figma.Desktop", "Other"},
    };
    return list;
}

const QStringList& defaultFolders() {
    static const QStringList folders{"/Applications", "/System/Applications"};
    return folders;
}

QList<BundleEntry> scanInstalledApps(const QStringList& folders) {
    QList<BundleEntry> found;
    QSet<QString> taken;
    for (const QString& folder : folders) {
        const QDir dir(folder);
        if (!dir.exists())
            continue;
        QStringList names = dir.entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
        std::sort(names.begin(), names.end(), codePointLess);
        for (const QString& item : names) {
            if (!item.endsWith(QStringLiteral(".app")))
                continue;
            const auto info = infoDictionary(dir.filePath(item));
            if (!info)
                continue;
            const QString* id = stringValue(*info, "CFBundleIdentifier");
            if (!id || id->isEmpty() || taken.contains(*id))
                continue;
            taken.insert(*id);
            QString name = item.chopped(4);
            if (const QString* display = stringValue(*info, "CFBundleDisplayName"))
                name = *display;
            else if (const QString* bundleName = stringValue(*info, "CFBundleName"))
                name = *bundleName;
            found.append({name, *id, QStringLiteral("Installed")});
        }
    }
    return found;
}

const QList<BundleEntry>& installedApps() {
    static const QList<BundleEntry> cache = scanInstalledApps();
    return cache;
}

QList<BundleEntry> all() {
    return all(installedApps());
}

QList<BundleEntry> all(const QList<BundleEntry>& installed) {
    QList<BundleEntry> entries = curated();
    QSet<QString> known;
    for (const BundleEntry& e : curated())
        known.insert(e.bundleID);
    for (const BundleEntry& e : installed)
        if (!known.contains(e.bundleID))
            entries.append(e);
    return entries;
}

QList<BundleEntry> search(const QString& text) {
    return search(text, all());
}

QList<BundleEntry> search(const QString& text, const QList<BundleEntry>& entries) {
    const QString needle = text.toLower();
    QList<BundleEntry> matches;
    for (const BundleEntry& e : entries) {
        if (matches.size() >= kSearchLimit)
            break;
        if (needle.isEmpty() || e.name.toLower().contains(needle) || e.bundleID.toLower().contains(needle) ||
            e.category.toLower().contains(needle))
            matches.append(e);
    }
    return matches;
}

QString name(const QString& bundleID) {
    for (const BundleEntry& e : curated())
        if (e.bundleID == bundleID)
            return e.name;
    const QString last = bundleID.section(u'.', -1);
    return last.isEmpty() ? bundleID : last;
}

const QList<ScriptKey>& scriptKeys() {
    static const QList<ScriptKey> keys{
        {"prepareScript", "Prepare",
         "When the step is loaded and just before it is shown. Check resources; set status to error if "
         "missing."},
        {"activateScript", "Activate", "Right before the step is shown, after prepare."},
        {"buttonScript", "Action button",
         "When the user clicks the action button (or openAutomatically fires)."},
        {"updateStatusScript", "Update status",
         "Polled once per second after the button. Exit 0 = completed, 1 = not yet. Keep it small and fast."},
        {"willContinueScript", "Will continue",
         "When the user clicks Continue. Clean up, quit apps you launched."},
    };
    return keys;
}

const QStringList& windowPositions() {
    static const QStringList positions{"center", "left", "right", "focus"};
    return positions;
}

const QList<LabelledValue>& urlSchemes() {
    static const QList<LabelledValue> schemes{
        {"http", "Web browser (also https, public.html)"},
        {"mailto", "Email"},
        {"webcal", "Calendar subscriptions"},
        {"ftp", "FTP"},
        {"ssh", "SSH"},
        {"vnc", "Screen sharing"},
    };
    return schemes;
}

const QList<LabelledValue>& utis() {
    static const QList<LabelledValue> types{
        {"com.adobe.pdf", "PDF"},
        {"public.text", "Plain text"},
        {"public.html", "HTML"},
        {"public.png", "PNG image"},
        {"public.jpeg", "JPEG image"},
        {"com.microsoft.word.doc", "Word .doc"},
        {"org.openxmlformats.wordprocessingml.document", "Word .docx"},
        {"public.comma-separated-values-text", "CSV"},
        {"public.zip-archive", "ZIP"},
    };
    return types;
}

const QStringList& languages() {
    static const QStringList codes{"en-US", "en-GB", "de", "fr",      "nl",      "es", "it",
                                   "pt-BR", "pt-PT", "da", "sv",      "nb",      "fi", "pl",
                                   "tr",    "ja",    "ko", "zh-Hans", "zh-Hant", "he"};
    return codes;
}

} // namespace BundleCatalog

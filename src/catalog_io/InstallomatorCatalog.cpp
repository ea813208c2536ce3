#include "InstallomatorCatalog.h"

#include "model/TextTrim.h"

#include <QFile>
#include <QStringDecoder>

namespace {
// Line breaks of every kind the label file may use.
bool isLineBreak(QChar c) {
    const char16_t u = c.unicode();
    return u == u'\n' || u == u'\r' || u == 0x0B || u == 0x0C || u == 0x85 || u == 0x2028 || u == 0x2029;
}

const QString* lookUp(const QList<std::pair<QString, QString>>& table, const QString& key) {
    for (const auto& entry : table)
        if (entry.first == key)
            return &entry.second;
    return nullptr;
}

QString upperFirst(const QString& text) {
    if (text.isEmpty())
        return text;
    const qsizetype first = text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1;
    return text.left(first).toUpper() + text.mid(first);
}
} // namespace

const InstallomatorCatalog& InstallomatorCatalog::shared() {
    static const InstallomatorCatalog catalog(loadBundledLabels());
    return catalog;
}

InstallomatorCatalog::InstallomatorCatalog(const QStringList& labels)
    : m_labels(labels), m_labelSet(labels.begin(), labels.end()) {}

QStringList InstallomatorCatalog::loadBundledLabels() {
    QFile file(QStringLiteral(":/installomator-labels.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parseUtf8(file.readAll());
}

QStringList InstallomatorCatalog::parseUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    if (decoder.hasError())
        return {};
    return parse(text);
}

QStringList InstallomatorCatalog::parse(const QString& text) {
    QStringList labels;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isLineBreak(text.at(i)))
            continue;
        const QString line = trimmedHorizontalSpace(QStringView(text).mid(start, i - start));
        start = i + 1;
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        labels.append(line);
    }
    return labels;
}

QList<InstallomatorLabel> InstallomatorCatalog::search(const QString& query, qsizetype limit) const {
    limit = qMax<qsizetype>(limit, 0);
    const QString lowered = query.toLower();
    QString compact;
    for (QChar c : lowered)
        if (!c.isSpace())
            compact.append(c);

    QList<InstallomatorLabel> result;
    if (compact.isEmpty()) {
        for (const QString& label : m_labels.mid(0, limit))
            result.append({label, prettyLabel(label)});
        return result;
    }
    QStringList prefixed;
    QStringList containing;
    for (const QString& label : m_labels) {
        if (label.startsWith(compact))
            prefixed.append(label);
        else if (label.contains(compact) || prettyLabel(label).toLower().contains(lowered))
            containing.append(label);
        if (prefixed.size() >= limit)
            break;
    }
    for (const QString& label : prefixed + containing) {
        if (result.size() >= limit)
            break;
        result.append({label, prettyLabel(label)});
    }
    return result;
}

QString InstallomatorCatalog::prettyLabel(const QString& label) {
    if (const QString* name = lookUp(pretty(), label))
        return *name;
    QString text = label;
    text.replace(u'-', u' ').replace(u'_', u' ');
    if (text.endsWith(QStringLiteral("pkg")))
        text.chop(3);
    for (const auto& [prefix, replacement] : vendorPrefixes()) {
        if (text.startsWith(prefix)) {
            text = replacement + text.mid(prefix.size());
            break;
        }
    }
    return upperFirst(text.simplified());
}

ConfigDict InstallomatorCatalog::actionDict(const QString& label) {
    const QString* bundle = lookUp(appPathHint(), label);
    return {
        {"label", prettyLabel(label)},
        {"installomator", label},
        {"icon", bundle ? QStringLiteral("/Applications/") + *bundle + QStringLiteral(".app")
                        : QStringLiteral("symbol:arrow.down.circle")},
    };
}

const QList<std::pair<QString, QString>>& InstallomatorCatalog::pretty() {
    static const QList<std::pair<QString, QString>> table{
        {"1password8", "1Password"},
        {"1password7", "1Password 7"},
        {"googlechromepkg", "Google Chrome"},
        {"googlechrome", "Google Chrome"},
        {"googlechromeenterprise", "Google Chrome (Enterprise)"},
        {"firefoxpkg", "Firefox"},
        {"firefoxpkg_intl", "Firefox (Intl)"},
        {"firefoxesrpkg", "Firefox ESR"},
        {"microsoftteams", "Microsoft Teams"},
        {"microsoftteamsnew", "Microsoft Teams (new)"},
        {"microsoftoffice365", "Microsoft Office 365"},
        {"microsoftonedrive", "Microsoft OneDrive"},
        {"microsoftoutlook", "Microsoft Outlook"},
        {"microsoftword", "Microsoft Word"},
        {"microsoftexcel", "Microsoft Excel"},
        {"microsoftpowerpoint", "Microsoft PowerPoint"},
        {"microsoftonenote", "Microsoft OneNote"},
        {"microsoftedge", "Microsoft Edge"},
        {"microsoftdefender", "Microsoft Defender"},
        {"microsoftcompanyportal", "Microsoft Company Portal"},
        {"microsoftvisualstudiocode", "Visual Studio Code"},
        {"visualstudiocode", "Visual Studio Code"},
        {"zoom", "Zoom"},
        {"zoomclient", "Zoom Client"},
        {"slack", "Slack"},
        {"dropbox", "Dropbox"},
        {"googledrive", "Google Drive"},
        {"jamfconnect", "Jamf Connect"},
        {"jamfsetupmanager", "Jamf Setup Manager"},
        {"jamfcheck", "Jamf Check"},
        {"webex", "Webex"},
        {"vlc", "VLC"},
        {"adobereaderdc", "Adobe Acrobat Reader DC"},
        {"adobeacrobatprodc", "Adobe Acrobat Pro DC"},
        {"adobecreativeclouddesktop", "Adobe Creative Cloud"},
        {"citrixworkspace", "Citrix Workspace"},
        {"theunarchiver", "The Unarchiver"},
        {"bbedit", "BBEdit"},
        {"iterm2", "iTerm2"},
        {"jetbrainsintellijidea", "IntelliJ IDEA"},
        {"notion", "Notion"},
        {"figma", "Figma"},
        {"sketch", "Sketch"},
        {"tailscale", "Tailscale"},
        {"teamviewer", "TeamViewer"},
        {"keepassxc", "KeePassXC"},
        {"bitwarden", "Bitwarden"},
        {"malwarebytes", "Malwarebytes"},
        {"crowdstrikefalcon", "CrowdStrike Falcon"},
        {"nodejs", "Node.js"},
        {"nodejslts", "Node.js LTS"},
        {"libreoffice", "LibreOffice"},
        {"handbrake", "HandBrake"},
        {"obs", "OBS Studio"},
        {"postman", "Postman"},
        {"docker", "Docker Desktop"},
        {"rectangle", "Rectangle"},
        {"alfred", "Alfred"},
        {"dockutil", "dockutil"},
        {"desktoppr", "desktoppr"},
        {"swiftdialog", "swiftDialog"},
        {"installomator", "Installomator"},
    };
    return table;
}

const QList<std::pair<QString, QString>>& InstallomatorCatalog::appPathHint() {
    static const QList<std::pair<QString, QString>> table{
        {"1password8", "1Password"},
        {"googlechromepkg", "Google Chrome"},
        {"googlechrome", "Google Chrome"},
        {"firefoxpkg", "Firefox"},
        {"firefox", "Firefox"},
        {"slack", "Slack"},
        {"zoom", "zoom.us"},
        {"microsoftteams", "Microsoft Teams"},
    };
    return table;
}

const QList<std::pair<QString, QString>>& InstallomatorCatalog::vendorPrefixes() {
    static const QList<std::pair<QString, QString>> table{
        {"microsoft", "Microsoft "},
        {"adobe", "Adobe "},
        {"google", "Google "},
        {"apple", "Apple "},
        {"jamf", "Jamf "},
        {"jetbrains", "JetBrains "},
        {"cherryaudio", "Cherry Audio "},
        {"logitech", "Logitech "},
        {"zulujdk", "Zulu JDK "},
        {"eclipsetemurin", "Eclipse Temurin "},
    };
    return table;
}

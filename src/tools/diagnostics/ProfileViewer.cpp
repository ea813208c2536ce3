#include "tools/diagnostics/ProfileViewer.h"

#include "platform/PlistFile.h"
#include "tools/diagnostics/ProfileParser.h"

ProfileViewer::ProfileViewer(CommandRunner& runner, QObject* parent) : QObject(parent), m_runner(runner) {}

QList<ConfigDict> ProfileViewer::items(const InstalledProfile& profile) const {
    return m_raw.value(profile.id());
}

void ProfileViewer::setSelected(const std::optional<InstalledProfile>& profile) {
    if (profile == m_selected)
        return;
    m_selected = profile;
    emit changed();
}

void ProfileViewer::setSearch(const QString& text) {
    if (text == m_search)
        return;
    m_search = text;
    emit changed();
}

void ProfileViewer::setBusy(bool value) {
    if (value == m_busy)
        return;
    m_busy = value;
    emit changed();
}

void ProfileViewer::setNote(const std::optional<QString>& note) {
    if (note == m_note)
        return;
    m_note = note;
    emit changed();
}

bool ProfileViewer::matches(const InstalledProfile& profile, const QString& search) {
    if (search.isEmpty())
        return true;
    if (profile.name.contains(search, Qt::CaseInsensitive) ||
        profile.identifier.contains(search, Qt::CaseInsensitive) ||
        profile.organization.contains(search, Qt::CaseInsensitive))
        return true;
    return std::any_of(
        profile.payloads.begin(), profile.payloads.end(),
        [&](const InstalledProfile::Payload& p) { return p.type.contains(search, Qt::CaseInsensitive); });
}

QList<InstalledProfile> ProfileViewer::shown() const {
    QList<InstalledProfile> result;
    for (const InstalledProfile& p : m_profiles)
        if (matches(p, m_search))
            result.append(p);
    return result;
}

QString ProfileViewer::countText(qsizetype n) {
    return QString::number(n) + (n == 1 ? QStringLiteral(" profile") : QStringLiteral(" profiles"));
}

QString ProfileViewer::payloadsFileName(const InstalledProfile& profile) {
    QString base = profile.identifier.isEmpty() ? QStringLiteral("profile") : profile.identifier;
    base.replace(QLatin1Char('/'), QLatin1Char('-'));
    base.remove(QChar(0));
    if (base == QLatin1String(".") || base == QLatin1String(".."))
        base = QStringLiteral("profile");
    return base + QStringLiteral("-payloads.plist");
}

QCoro::Task<void> ProfileViewer::load(bool admin) {
    setBusy(true);
    ShellResult result;
    if (admin) {
        result =
            co_await m_runner.runAsAdmin(QStringLiteral("/usr/bin/profiles show -all -output stdout-xml"));
    } else {
        const QStringList args{QStringLiteral("show"), QStringLiteral("-output"),
                               QStringLiteral("stdout-xml")};
        result = co_await m_runner.run(QStringLiteral("/usr/bin/profiles"), args);
    }
    if (result.status != 0) {
        setNote(QStringLiteral("Cancelled or failed: ") + result.err.left(200));
        setBusy(false);
        co_return;
    }
    const QByteArray bytes = result.out.toUtf8();
    // Output that is no property list is a failed read, not an empty Mac.
    if (!PlistFile::decode(bytes)) {
        setNote(QStringLiteral("Couldn't read the profiles list."));
        setBusy(false);
        co_return;
    }
    ProfileParser::Result parsed = ProfileParser::parse(bytes);
    m_profiles = std::move(parsed.profiles);
    m_raw = std::move(parsed.raw);
    emit changed();
    setSelected(std::nullopt);
    if (m_profiles.isEmpty())
        setNote(admin ? QStringLiteral("No profiles installed.")
                      : QStringLiteral("No profiles installed for this user."));
    else
        setNote(std::nullopt);
    if (admin)
        emit allLoaded(int(m_profiles.size()));
    setBusy(false);
}

void ProfileViewer::workFailed(const QString& failure) {
    m_note = failure;
    m_busy = false;
    emit changed();
}

#include "BackgroundItems.h"

#include "model/TextTrim.h"

#include <QCollator>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace {

// "[enabled, allowed, notified] (0xb)": allowed exactly among the bracketed flags.
bool allowedIn(const QString& disposition) {
    const qsizetype open = disposition.indexOf(u'[');
    if (open < 0)
        return false;
    const qsizetype close = disposition.indexOf(u']', open + 1);
    const QString flags = disposition.mid(open + 1, close < 0 ? -1 : close - open - 1);
    for (const QString& flag : flags.split(u',', Qt::SkipEmptyParts))
        if (trimmedHorizontalSpace(flag) == QLatin1String("allowed"))
            return true;
    return false;
}

// The user id of a section heading, sign included: the system-wide section is "-2".
std::optional<int> sectionUID(const QString& rest) {
    QString digits;
    qsizetype at = 0;
    if (at < rest.size() && (rest.at(at) == u'-' || rest.at(at) == u'+'))
        digits += rest.at(at++);
    while (at < rest.size() && rest.at(at).isDigit() && rest.at(at).unicode() < 128)
        digits += rest.at(at++);
    bool ok = false;
    const int uid = digits.toInt(&ok);
    return ok ? std::optional(uid) : std::nullopt;
}

} // namespace

QString BackgroundItems::Item::bundleID() const {
    static const QRegularExpression typeCode(QStringLiteral("^[0-9]+\\."));
    QString id = identifier;
    return id.remove(typeCode);
}

QString BackgroundItems::rawValue(Show show) {
    switch (show) {
    case Show::approved:
        return QStringLiteral("Approved");
    case Show::notApproved:
        return QStringLiteral("Not approved");
    case Show::all:
        return QStringLiteral("All");
    }
    return {};
}

const QList<BackgroundItems::Show>& BackgroundItems::allShows() {
    static const QList<Show> all{Show::approved, Show::notApproved, Show::all};
    return all;
}

QMap<int, QList<BackgroundItems::Item>> BackgroundItems::sections(const QString& output) {
    static const QRegularExpression recordStart(QStringLiteral("^#\\d+:$"));
    QMap<int, QList<Item>> result;
    std::optional<int> uid;
    std::optional<Item> item;
    auto flush = [&] {
        if (item && uid && (!item->name.isEmpty() || !item->identifier.isEmpty()))
            result[*uid].append(*item);
        item.reset();
    };
    for (const QString& raw : output.split(u'\n')) {
        const QString line = trimmedHorizontalSpace(raw);
        if (line.startsWith(QLatin1String("Records for UID"))) {
            flush();
            uid = sectionUID(trimmedHorizontalSpace(line.mid(15)));
        } else if (recordStart.match(line).hasMatch()) {
            flush();
            item = Item();
        } else if (item && line.contains(u':')) {
            const qsizetype colon = line.indexOf(u':');
            const QString key = trimmedHorizontalSpace(line.left(colon));
            const QString value = trimmedHorizontalSpace(line.mid(colon + 1));
            if (key == QLatin1String("Name"))
                item->name = value;
            else if (key == QLatin1String("Developer Name"))
                item->developer = value;
            else if (key == QLatin1String("Team Identifier"))
                item->teamID = value;
            else if (key == QLatin1String("Identifier"))
                item->identifier = value;
            else if (key == QLatin1String("Type"))
                item->type = value;
            else if (key == QLatin1String("Disposition"))
                item->approved = allowedIn(value);
        }
    }
    flush();
    return result;
}

BackgroundItems::Selection BackgroundItems::select(const QMap<int, QList<Item>>& sections, int uid) {
    Selection selection;
    if (sections.contains(uid)) {
        selection.ownRecords = true;
        selection.items = sections.value(uid);
        if (uid != systemUID)
            selection.items += sections.value(systemUID);
        return selection;
    }
    for (const QList<Item>& items : sections)
        selection.items += items;
    return selection;
}

bool BackgroundItems::passes(const Item& item, Show show) {
    switch (show) {
    case Show::approved:
        return item.approved;
    case Show::notApproved:
        return !item.approved;
    case Show::all:
        return true;
    }
    return true;
}

int BackgroundItems::count(const QList<Item>& items, Show show) {
    return int(
        std::count_if(items.cbegin(), items.cend(), [show](const Item& item) { return passes(item, show); }));
}

QString BackgroundItems::report(const QList<Item>& items, Show show) {
    QList<Item> kept;
    for (const Item& item : items)
        if (passes(item, show))
            kept.append(item);
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(kept.begin(), kept.end(),
                     [&](const Item& a, const Item& b) { return collator.compare(a.name, b.name) < 0; });
    QStringList blocks;
    for (const Item& item : kept) {
        blocks << QStringList{item.name,
                              QStringLiteral("  Status: ") + (item.approved ? QStringLiteral("Approved")
                                                                            : QStringLiteral("NOT Approved")),
                              QStringLiteral("  Developer: ") + item.developer,
                              QStringLiteral("  Team ID: ") + item.teamID,
                              // What a profile's rule names the item by, without the type code.
                              QStringLiteral("  Identifier: ") + item.bundleID(),
                              QStringLiteral("  Type: ") + item.type}
                      .join(u'\n');
    }
    return blocks.join(QStringLiteral("\n\n"));
}

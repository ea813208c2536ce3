#pragma once

#include <QList>
#include <QMap>
#include <QString>

// The login and background items that the Mac's background-task management has
// recorded, read from `sfltool dumpbtm`, and the report the Approved Background
// Items page shows of them.
class BackgroundItems {
public:
    struct Item {
        QString name;
        QString developer;
        QString teamID;
        QString identifier; // as printed: a type code in front ("2.com.example.app")
        QString type;
        bool approved = false;

        // The identifier without its type code: what a profile names the item by.
        QString bundleID() const;
        friend bool operator==(const Item&, const Item&) = default;
    };

    enum class Show { approved, notApproved, all };
    // "Approved", "Not approved", "All"
    static QString rawValue(Show show);
    static const QList<Show>& allShows();

    // The section of the items every user shares (system-wide daemons, management agents).
    static constexpr int systemUID = -2;

    // The records of each "Records for UID n" section, in the order of the text;
    // sections of one user id add up.
    static QMap<int, QList<Item>> sections(const QString& output);

    struct Selection {
        QList<Item> items;
        bool ownRecords = false; // the user had records of their own
    };
    // The user's records beside the system-wide ones; every section's records when
    // the user has none.
    static Selection select(const QMap<int, QList<Item>>& sections, int uid);
    static QList<Item> parse(const QString& output, int uid) { return select(sections(output), uid).items; }

    static bool passes(const Item& item, Show show);
    static int count(const QList<Item>& items, Show show);
    // Blocks of six lines per item passing the filter, sorted by name, an empty line between.
    static QString report(const QList<Item>& items, Show show);
};

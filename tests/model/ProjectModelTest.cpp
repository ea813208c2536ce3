#include "model/ProjectModel.h"
#include "model/Uuid.h"
#include "support/ModelPrinters.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace {

// Counts every change signal of one model.
class Signals {
public:
    explicit Signals(ProjectModel& m) {
        add("target", m, &ProjectModel::targetChanged);
        add("activeTab", m, &ProjectModel::activeTabChanged);
        add("metadata", m, &ProjectModel::metadataChanged);
        add("iconLibrary", m, &ProjectModel::iconLibraryChanged);
        add("setupManager", m, &ProjectModel::setupManagerChanged);
        add("setupChecklist", m, &ProjectModel::setupChecklistChanged);
        add("welcome", m, &ProjectModel::welcomeChanged);
    }
    // "name=count" for every signal that fired, in declaration order.
    QStringList fired() const {
        QStringList out;
        for (const auto& [name, spy] : m_spies)
            if (spy->count())
                out << QStringLiteral("%1=%2").arg(name).arg(spy->count());
        return out;
    }
    void clear() {
        for (auto& entry : m_spies)
            entry.second->clear();
    }

private:
    template <typename Signal> void add(const char* name, ProjectModel& m, Signal s) {
        m_spies.emplace_back(QString::fromLatin1(name), std::make_unique<QSignalSpy>(&m, s));
    }
    std::vector<std::pair<QString, std::unique_ptr<QSignalSpy>>> m_spies;
};

UploadedIcon icon(const QString& id, qint64 at) {
    return {id,          "Icon " + id,           "https://jamf.example/icon/" + id,
            id + ".png", "https://jamf.example", QDateTime::fromSecsSinceEpoch(at, Qt::UTC)};
}

} // namespace

TEST(ProjectModel, StartsWithDefaults) {
    ProjectModel a, b;
    EXPECT_EQ(a.target(), MDMTarget::jamfPro);
    EXPECT_EQ(a.activeTab(), ProductTab::setupManager);
    EXPECT_EQ(a.metadata().organization, "");
    EXPECT_EQ(a.metadata().displayName, "Duriz Orurevu rud Uvaradera");
    EXPECT_EQ(a.metadata().identifierPrefix, "com.brisvale.plumora");
    EXPECT_TRUE(Uuid::isUuidText(a.metadata().profileUUID)) << a.metadata().profileUUID.toStdString();
    EXPECT_NE(a.metadata().profileUUID, b.metadata().profileUUID);
    EXPECT_TRUE(a.metadata().payloadUUIDs.isEmpty());
    EXPECT_TRUE(a.iconLibrary().isEmpty());
    for (Domain d : allDomains())
        EXPECT_TRUE(a[d].isEmpty());
}

TEST(ProjectModel, EachPropertyNotifiesOnlyItsOwnObserversAndOnlyOnChange) {
    ProjectModel m;
    ProfileMetadata meta = m.metadata();
    meta.payloadUUIDs.insert("com.jamf.setupchecklist", "A");
    const ConfigDict config{{"b", 1}, {"a", 2}};
    const ConfigDict reordered{{"a", 2}, {"b", 1}};

    const struct {
        const char* name;
        std::function<void()> change, same;
    } cases[] = {
        {"target", [&] { m.setTarget(MDMTarget::jamfSchool); }, [&] { m.setTarget(MDMTarget::jamfSchool); }},
        {"activeTab", [&] { m.setActiveTab(ProductTab::setupChecklist); },
         [&] { m.setActiveTab(ProductTab::setupChecklist); }},
        {"metadata", [&] { m.setMetadata(meta); }, [&] { m.setMetadata(ProfileMetadata(meta)); }},
        {"iconLibrary", [&] { m.setIconLibrary({icon("1", 100)}); },
         [&] { m.setIconLibrary({icon("1", 100)}); }},
        {"setupManager", [&] { m.setSetupManager(config); },
         [&] {
             m.setSetupManager(ConfigDict{{"b", 1}, {"a", 2}});
         }},
        {"setupChecklist", [&] { m.setSetupChecklist(config); },
         [&] { m.setConfiguration(Domain::setupChecklist, config); }},
        {"welcome", [&] { m.setConfiguration(Domain::welcome, config); }, [&] { m.setWelcome(config); }},
    };
    Signals s(m);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s.clear();
        c.change();
        EXPECT_EQ(s.fired(), QStringList{QString::fromLatin1(c.name) + "=1"});
        s.clear();
        c.same();
        EXPECT_EQ(s.fired(), QStringList{});
    }
    // Setting the target touches no configuration.
    EXPECT_EQ(m.setupManager(), config);

    // Key order is part of the value.
    s.clear();
    m.setWelcome(reordered);
    EXPECT_EQ(s.fired(), QStringList{"welcome=1"});

    // A one-entry difference in payload UUIDs, or a different upload time, is a change.
    s.clear();
    meta.payloadUUIDs["com.jamf.setupchecklist"] = "B";
    m.setMetadata(meta);
    m.setIconLibrary({icon("1", 101)});
    EXPECT_EQ(s.fired(), (QStringList{"metadata=1", "iconLibrary=1"}));

    // In-place changes always notify, even when they end up changing nothing.
    s.clear();
    m.updateMetadata([](ProfileMetadata& md) { md.payloadUUIDs.insert("support.pppc", "C"); });
    m.updateIconLibrary([](IconLibrary&) {});
    EXPECT_EQ(s.fired(), (QStringList{"metadata=1", "iconLibrary=1"}));
    EXPECT_EQ(m.metadata().payloadUUIDs.value("support.pppc"), "C");
}

TEST(ProjectModel, ItemLists) {
    ProjectModel m;
    EXPECT_EQ(ProjectModel::listKey(Domain::setupManager), "enrollmentActions");
    EXPECT_EQ(ProjectModel::listKey(Domain::setupChecklist), "steps");
    EXPECT_FALSE(ProjectModel::listKey(Domain::welcome).has_value());

    EXPECT_TRUE(m.items(Domain::setupManager).isEmpty());
    m.setSetupManager(ConfigDict{{"enrollmentActions", "not a list"}, {"title", "t"}});
    EXPECT_TRUE(m.items(Domain::setupManager).isEmpty());

    const ConfigDict first{{"label", "one"}}, second{{"label", "two"}};
    m.setSetupManager(
        ConfigDict{{"title", "t"}, {"enrollmentActions", ConfigArray{first, "stray", second}}, {"z", 1}});
    EXPECT_EQ(m.items(Domain::setupManager), (QList<ConfigDict>{first, second}));

    Signals s(m);
    // Writing back drops the stray element and keeps the key's place.
    m.setItems(m.items(Domain::setupManager), Domain::setupManager);
    EXPECT_EQ(m.setupManager().keys(), (QStringList{"title", "enrollmentActions", "z"}));
    EXPECT_EQ(m.setupManager().value("enrollmentActions"), ConfigValue::dicts({first, second}));
    EXPECT_EQ(s.fired(), QStringList{"setupManager=1"});

    // An absent list key is appended last; the same list again notifies nobody.
    s.clear();
    m.setSetupChecklist(ConfigDict{{"title", "c"}});
    s.clear();
    m.setItems({}, Domain::setupChecklist);
    EXPECT_EQ(m.setupChecklist().keys(), (QStringList{"title", "steps"}));
    EXPECT_EQ(s.fired(), QStringList{"setupChecklist=1"});
    s.clear();
    m.setItems({}, Domain::setupChecklist);
    m.setItems({first}, Domain::welcome);
    EXPECT_EQ(s.fired(), QStringList{});
    EXPECT_TRUE(m.welcome().isEmpty());
    EXPECT_TRUE(m.items(Domain::welcome).isEmpty());
}

// A one-item write (and a whole write of items handed back unchanged) must
// give the same model, bytes and signals as the whole-list write, and leave
// every other element's storage where it was.
TEST(ProjectModel, OneItemWritesMatchWholeListWrites) {
    std::mt19937 random(23);
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    const auto dict = [&] {
        ConfigDict d{{"label", QString::number(pick(4))}};
        if (pick(3) == 0)
            d.insert("wait", pick(2) == 0 ? ConfigValue(pick(9)) : ConfigValue(-0.0));
        return d;
    };
    for (int round = 0; round < 400; ++round) {
        const Domain domain = pick(2) == 0 ? Domain::setupManager : Domain::setupChecklist;
        ConfigArray list;
        for (int n = pick(6); n > 0; --n)
            list.append(pick(8) == 0 ? ConfigValue("stray") : ConfigValue(dict()));
        ConfigDict config{{"title", "t"}};
        config.insert(*ProjectModel::listKey(domain), ConfigValue(list));
        ProjectModel one, whole;
        one.setConfiguration(domain, config);
        whole.setConfiguration(domain, config);

        const QList<ConfigDict> items = one.items(domain);
        ASSERT_EQ(one.itemCount(domain), items.size());
        for (int i = -1; i <= items.size(); ++i) {
            const ConfigDict* read = one.item(domain, i);
            ASSERT_EQ(read != nullptr, i >= 0 && i < items.size()) << round << " " << i;
            if (read) {
                EXPECT_EQ(*read, items.at(i));
            }
        }
        const int index = pick(int(items.size()) + 2) - 1;
        ConfigDict replacement =
            index >= 0 && index < items.size() && pick(3) == 0 ? items.at(index) : dict();
        if (pick(4) == 0 && index >= 0 && index < items.size())
            replacement = ConfigDict(items.at(index)); // the same storage handed back
        std::vector<const ConfigDict*> before;
        for (int i = 0; i < items.size(); ++i)
            before.push_back(one.item(domain, i));

        Signals oneSignals(one), wholeSignals(whole);
        one.setItem(domain, index, replacement);
        QList<ConfigDict> written = whole.items(domain);
        if (index >= 0 && index < written.size()) {
            written[index] = replacement;
            whole.setItems(written, domain);
        }
        ASSERT_EQ(one.configuration(domain), whole.configuration(domain)) << round;
        EXPECT_EQ(one.snapshot().domains, whole.snapshot().domains) << round;
        EXPECT_EQ(oneSignals.fired(), wholeSignals.fired()) << round;
        for (int i = 0; i < items.size(); ++i) {
            if (i == index)
                continue;
            // Stray elements make any write a whole one, which drops them.
            if (items.size() == list.size()) {
                EXPECT_EQ(one.item(domain, i), before[size_t(i)]) << round << " " << i;
            }
            EXPECT_TRUE(one.item(domain, i)->sharesStorageWith(*before[size_t(i)])) << round << " " << i;
            EXPECT_TRUE(whole.item(domain, i)->sharesStorageWith(*before[size_t(i)])) << round << " " << i;
        }
    }
}

// List edits hand most items back as they were: those keep their storage.
TEST(ProjectModel, UnchangedItemsKeepTheirStorage) {
    ProjectModel m;
    m.setItems({{{"label", "A"}}, {{"label", "B"}}, {{"label", "C"}}, {{"label", "D"}}},
               Domain::setupManager);
    const auto storage = [&] {
        std::vector<const ConfigDict*> out;
        for (int i = 0; i < m.itemCount(Domain::setupManager); ++i)
            out.push_back(m.item(Domain::setupManager, i));
        return out;
    };
    const std::vector<const ConfigDict*> abcd = storage();
    QList<ConfigDict> items = m.items(Domain::setupManager);
    items.removeAt(1);
    m.setItems(items, Domain::setupManager);
    EXPECT_EQ(storage(), (std::vector{abcd[0], abcd[2], abcd[3]}));
    items.insert(1, items.at(0)); // a duplicate of A behind it
    items[3] = ConfigDict{{"label", "D2"}};
    m.setItems(items, Domain::setupManager);
    const std::vector<const ConfigDict*> now = storage();
    EXPECT_EQ(now[0], abcd[0]);
    EXPECT_EQ(now[1], abcd[0]);
    EXPECT_EQ(now[2], abcd[2]);
    EXPECT_EQ(*now[3], (ConfigDict{{"label", "D2"}}));
    EXPECT_EQ(m.items(Domain::setupManager).at(1), (ConfigDict{{"label", "A"}}));
}

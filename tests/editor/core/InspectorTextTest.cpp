#include "editor/core/InspectorText.h"
#include "catalog_io/JSONCodec.h"
#include "catalog_io/PlistExporter.h"
#include "model/PlistCodec.h"
#include "model/ProjectModel.h"
#include "support/LargeConfiguration.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// The text written whole, from the export, as the inspector showed it before it kept pieces.
QString written(const ConfigDict& configuration, Domain domain, InspectorFormat format) {
    ProjectModel model;
    model.setConfiguration(domain, configuration);
    const ConfigValue exported(PlistExporter::exportDict(model, domain));
    return format == InspectorFormat::json ? JSONCodec::encode(exported) : PlistCodec::encodeString(exported);
}

// Random edits of the kinds the editor makes, each followed by a check that the
// kept pieces give exactly the text written whole.
class RandomEdits {
public:
    RandomEdits(const QString& listKey, ConfigDict start) : m_key(listKey), m_config(std::move(start)) {}

    const ConfigDict& configuration() const { return m_config; }

    void step() {
        ConfigArray list = m_config.value(m_key).value_or(ConfigValue(ConfigArray{})).array();
        const auto at = [&](qsizetype extra = 0) {
            return qsizetype(std::uniform_int_distribution<qsizetype>(0, list.size() - 1 + extra)(m_random));
        };
        const QString n = QString::number(++m_count);
        switch (std::uniform_int_distribution<int>(0, 9)(m_random)) {
        case 0: // a field of one element
            if (!list.isEmpty()) {
                const qsizetype i = at();
                ConfigDict edited = list.at(i).dict();
                edited.insert(QStringLiteral("label"),
                              QStringLiteral("Label <") + n + QStringLiteral("> \u00e9"));
                list[i] = ConfigValue(edited);
            }
            break;
        case 1: // a copy of an element: both share one storage
            if (!list.isEmpty())
                list.insert(at(1), list.at(at()));
            break;
        case 2:
            if (!list.isEmpty())
                list.removeAt(at());
            break;
        case 3: // moved
            if (list.size() > 1)
                list.move(at(), at());
            break;
        case 4: // a new element, keys out of the documented order
            list.insert(at(1), ConfigValue(ConfigDict{{QStringLiteral("wait"), ConfigValue(qint64(3))},
                                                      {QStringLiteral("watchPath"), ConfigValue(n)},
                                                      {QStringLiteral("label"), ConfigValue(n)}}));
            break;
        case 5: // an element that is not a dictionary
            list.insert(at(1), m_count % 2 ? ConfigValue(n) : ConfigValue(ConfigArray{ConfigValue(n)}));
            break;
        case 6: // a top-level text, sometimes emptied (the export drops it)
            m_config.insert(QStringLiteral("title"), m_count % 3 ? ConfigValue(n) : ConfigValue(QString()));
            return;
        case 7: // another top-level list of dictionaries
            m_config.insert(
                QStringLiteral("extra"),
                ConfigValue(ConfigArray{ConfigValue(ConfigDict{{QStringLiteral("n"), ConfigValue(n)}}),
                                        ConfigValue(ConfigArray{})}));
            return;
        case 8: // the list emptied, or gone
            if (m_count % 4 == 0) {
                m_config.remove(m_key);
                return;
            }
            list.clear();
            break;
        default: // nothing changed
            return;
        }
        m_config.insert(m_key, ConfigValue(list));
    }

private:
    QString m_key;
    ConfigDict m_config;
    std::mt19937 m_random{17};
    int m_count = 0;
};

// A write that gives every element new storage (the whole list written back) leaves
// at most a few texts of the elements that went: a large list's texts, and the
// elements they hold, are not kept for edits to come.
TEST(InspectorTextTest, TextsOfElementsThatWentAreNotKeptBeyondAFew) {
    const int actions = 300;
    ConfigDict config = largeConfiguration(actions);
    for (const InspectorFormat format : {InspectorFormat::xml, InspectorFormat::json}) {
        InspectorText maker;
        maker.make(config, Domain::setupManager, format);
        EXPECT_EQ(maker.keptTexts(), actions);
        for (int edit = 0; edit < 3; ++edit) {
            ConfigArray list = config.value(QStringLiteral("enrollmentActions"))->array();
            for (ConfigValue& element : list)
                element = ConfigValue(element.dict());
            config.insert(QStringLiteral("enrollmentActions"), ConfigValue(std::move(list)));
            EXPECT_EQ(maker.make(config, Domain::setupManager, format),
                      written(config, Domain::setupManager, format));
            EXPECT_LE(maker.keptTexts(), actions + 64) << "edit " << edit;
        }
    }
}

TEST(InspectorTextTest, KeptPiecesGiveTheTextWrittenWholeThroughRandomEdits) {
    const struct {
        Domain domain;
        QString listKey;
        ConfigDict start;
    } cases[] = {
        {Domain::setupManager, QStringLiteral("enrollmentActions"), largeConfiguration(40)},
        {Domain::setupChecklist, QStringLiteral("steps"),
         ConfigDict{
             {QStringLiteral("steps"),
              largeConfiguration(12).value(QStringLiteral("enrollmentActions")).value()},
             {QStringLiteral("statuses"), ConfigValue(ConfigDict{{QStringLiteral("a"), ConfigValue(true)}})},
             {QStringLiteral("icon"), ConfigValue(QStringLiteral("symbol:star"))}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.listKey.toStdString());
        InspectorText maker;
        RandomEdits edits(c.listKey, c.start);
        QString before;
        for (int i = 0; i < 300; ++i) {
            // The format changes now and then, as the footer's switch does.
            const InspectorFormat format = (i / 50) % 2 ? InspectorFormat::json : InspectorFormat::xml;
            const QString text = maker.make(edits.configuration(), c.domain, format);
            ASSERT_EQ(text, written(edits.configuration(), c.domain, format)) << "after edit " << i;
            // What the maker says of the change holds for the text made before.
            EXPECT_EQ(maker.lastChange().has_value(), i % 50 != 0) << "after edit " << i;
            if (const auto change = maker.lastChange()) {
                if (change->same) {
                    EXPECT_EQ(text, before) << "after edit " << i;
                } else {
                    EXPECT_NE(text, before) << "after edit " << i;
                    ASSERT_LE(change->prefix + change->suffix, std::min(text.size(), before.size()));
                    EXPECT_EQ(text.first(change->prefix), before.first(change->prefix)) << "after edit " << i;
                    EXPECT_EQ(text.last(change->suffix), before.last(change->suffix)) << "after edit " << i;
                }
            }
            before = text;
            edits.step();
        }
        // Another domain through the same maker.
        const ConfigDict welcome{{QStringLiteral("title"), ConfigValue(QStringLiteral("Hi"))},
                                 {QStringLiteral("languages"), ConfigValue::strings({"en", "de"})}};
        EXPECT_EQ(maker.make(welcome, Domain::welcome, InspectorFormat::xml),
                  written(welcome, Domain::welcome, InspectorFormat::xml));
    }
}

} // namespace

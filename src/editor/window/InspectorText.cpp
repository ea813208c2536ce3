#include "InspectorText.h"

#include "catalog_io/JSONCodec.h"
#include "catalog_io/PlistExporter.h"
#include "model/PlistCodec.h"

#include <type_traits>

namespace {

// The shared storage of a list or dictionary; null for a scalar, which is cheap to write.
const void* storage(const ConfigValue& value) {
    if (const ConfigDict* dict = value.asDict())
        return dict;
    return value.asArray();
}

template <typename Text> Text encoded(const ConfigValue& element, bool ordered) {
    const ConfigValue exported = ordered ? PlistExporter::exportElement(element) : element;
    if constexpr (std::is_same_v<Text, QString>)
        return JSONCodec::encodeElement(exported);
    else
        return PlistCodec::encodeElement(exported);
}

} // namespace

template <typename Text>
QList<Text> InspectorText::elementTexts(QHash<QString, List<Text>>& lists, const QString& key,
                                        const ConfigArray& elements) {
    List<Text>& list = lists[key];
    list.used = m_generation;
    const bool ordered = PlistExporter::ordersElements(m_domain, key);
    QList<Text> texts;
    texts.reserve(elements.size());
    for (const ConfigValue& element : elements) {
        const void* id = storage(element);
        if (!id) {
            texts.append(encoded<Text>(element, ordered));
            continue;
        }
        auto it = list.pieces.find(id);
        if (it == list.pieces.end())
            it = list.pieces.insert(id, Piece<Text>{element, encoded<Text>(element, ordered), 0});
        it->used = m_generation;
        texts.append(it->text);
    }
    // Texts of elements that left the list go once they outnumber those in it.
    if (list.pieces.size() > 2 * elements.size() + 64)
        list.pieces.removeIf([this](typename QHash<const void*, Piece<Text>>::iterator it) {
            return it->used != m_generation;
        });
    return texts;
}

QString InspectorText::make(const ConfigDict& configuration, Domain domain, InspectorFormat format) {
    if (domain != m_domain || format != m_format) {
        m_xml.clear();
        m_json.clear();
    }
    m_domain = domain;
    m_format = format;
    ++m_generation;
    const ConfigValue exported(PlistExporter::exportTopLevel(configuration, domain));
    QString text;
    if (format == InspectorFormat::json) {
        text = JSONCodec::encode(exported, [this](const QString& key, const ConfigArray& elements) {
            return elementTexts(m_json, key, elements);
        });
    } else {
        text = QString::fromUtf8(
            PlistCodec::encodeData(exported, [this](const QString& key, const ConfigArray& elements) {
                return elementTexts(m_xml, key, elements);
            }));
    }
    // Lists that are gone take their texts with them.
    m_xml.removeIf(
        [this](QHash<QString, List<QByteArray>>::iterator it) { return it->used != m_generation; });
    m_json.removeIf([this](QHash<QString, List<QString>>::iterator it) { return it->used != m_generation; });
    return text;
}

#include "InspectorText.h"

#include "catalog_io/InRuns.h"
#include "catalog_io/JSONCodec.h"
#include "catalog_io/PlistExporter.h"
#include "model/PlistCodec.h"

#include <type_traits>
#include <utility>
#include <vector>

namespace {

// The shared storage of a list or dictionary; null for a scalar, which is cheap to write.
const void* storage(const ConfigValue& value) {
    if (const ConfigDict* dict = value.asDict())
        return dict;
    return value.asArray();
}

QString encoded(const ConfigValue& element, bool ordered, InspectorFormat format) {
    const ConfigValue exported = ordered ? PlistExporter::exportElement(element) : element;
    if (format == InspectorFormat::json)
        return JSONCodec::encodeElement(exported);
    return QString::fromUtf8(PlistCodec::encodeElement(exported));
}

// Stands in the writer's text for each element's text, which is put in
// afterwards. Neither can occur in what the writers write themselves: the
// property-list writer writes UTF-8, which never holds the byte FF, and the
// JSON writer escapes every control character.
const QByteArray xmlMark("\xff");
const QString jsonMark(QChar(0x0001));

qsizetype markAt(const QByteArray& skeleton, qsizetype from) {
    return skeleton.indexOf('\xff', from);
}
qsizetype markAt(const QString& skeleton, qsizetype from) {
    return skeleton.indexOf(QChar(0x0001), from);
}
// The writer's own text between two marks, as the same string as the last
// stretch when it reads the same (the indentation between elements).
QString stretch(const QByteArray& skeleton, qsizetype from, qsizetype to) {
    return QString::fromUtf8(QByteArrayView(skeleton).sliced(from, to - from));
}
QString stretch(const QString& skeleton, qsizetype from, qsizetype to) {
    return skeleton.sliced(from, to - from);
}
template <typename Skeleton>
bool sameStretch(const Skeleton& skeleton, qsizetype from, qsizetype to, qsizetype lastFrom,
                 qsizetype lastTo) {
    return to - from == lastTo - lastFrom &&
           std::equal(skeleton.constData() + from, skeleton.constData() + to,
                      skeleton.constData() + lastFrom);
}

bool samePiece(const QString& a, const QString& b) {
    return a.isSharedWith(b) || a == b;
}

} // namespace

QStringList InspectorText::elementTexts(QHash<QString, List<QString>>& lists, const QString& key,
                                        const ConfigArray& elements, InspectorFormat format) {
    List<QString>& list = lists[key];
    list.used = m_generation;
    const bool ordered = PlistExporter::ordersElements(m_domain, key);
    QStringList texts(elements.size());
    std::vector<qsizetype> unkept;
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const void* id = storage(elements.at(i));
        const auto it = id ? list.pieces.find(id) : list.pieces.end();
        if (it == list.pieces.end()) {
            unkept.push_back(i);
            continue;
        }
        it->used = m_generation;
        texts[i] = it->text;
    }
    // A document's first text writes every element: the writers keep nothing between
    // calls, so the elements are written on all the processors at once.
    QString* const out = texts.data(); // detached here, so the writers touch only their own texts
    const auto write = [&](qsizetype from, qsizetype to) {
        for (qsizetype k = from; k < to; ++k)
            out[unkept[size_t(k)]] = encoded(elements.at(unkept[size_t(k)]), ordered, format);
    };
    inRuns(qsizetype(unkept.size()), write);
    for (const qsizetype i : unkept)
        if (const void* id = storage(elements.at(i)))
            list.pieces.insert(id, Piece<QString>{elements.at(i), texts.at(i), m_generation});
    // Texts of elements that left the list go once there are more than a few of them:
    // an edit that gave every element new storage must not leave a whole list's texts,
    // and the elements they hold, behind for the next edits.
    if (list.pieces.size() > elements.size() + 64)
        list.pieces.removeIf(
            [this](QHash<const void*, Piece<QString>>::iterator it) { return it->used != m_generation; });
    return texts;
}

template <typename Skeleton>
QStringList InspectorText::pieces(const Skeleton& skeleton, const QList<QStringList>& placed) const {
    qsizetype elements = 0;
    for (const QStringList& texts : placed)
        elements += texts.size();
    QStringList out;
    out.reserve(2 * elements + 1);
    qsizetype from = 0;
    qsizetype lastFrom = -1;
    qsizetype lastTo = -1;
    qsizetype list = 0;
    qsizetype element = 0;
    for (qsizetype mark = markAt(skeleton, 0); mark >= 0; mark = markAt(skeleton, from)) {
        while (list < placed.size() && element == placed.at(list).size()) {
            ++list;
            element = 0;
        }
        if (list == placed.size())
            return {}; // a mark the writer wrote itself after all
        if (lastFrom >= 0 && sameStretch(skeleton, from, mark, lastFrom, lastTo))
            out.append(out.at(out.size() - 2));
        else
            out.append(stretch(skeleton, from, mark));
        lastFrom = from;
        lastTo = mark;
        out.append(placed.at(list).at(element++));
        from = mark + 1;
    }
    if (list < placed.size() && element < placed.at(list).size())
        return {}; // a mark missing
    out.append(stretch(skeleton, from, skeleton.size()));
    return out;
}

void InspectorText::take(QStringList pieces) {
    const QStringList& old = m_pieces;
    const qsizetype common = std::min(old.size(), pieces.size());
    if (old.isEmpty()) {
        m_change.reset();
    } else {
        Change change;
        qsizetype first = 0;
        while (first < common && samePiece(old.at(first), pieces.at(first)))
            change.prefix += pieces.at(first++).size();
        if (first == old.size() && first == pieces.size()) {
            change.suffix = change.prefix;
            change.same = true;
            m_change = change;
            return;
        }
        qsizetype last = 0; // pieces from the end that are the same
        while (last < common - first &&
               samePiece(old.at(old.size() - 1 - last), pieces.at(pieces.size() - 1 - last)))
            change.suffix += pieces.at(pieces.size() - 1 - last++).size();
        qsizetype size = 0;
        for (qsizetype i = first; i < pieces.size() - last; ++i)
            size += pieces.at(i).size();
        // The text handed out last time is still held by whoever asked for it,
        // so it is not changed in place: the new one is put together in the
        // buffer of the one before, which nobody holds by now. Two buffers
        // taking turns, rather than a new one each time, spare the allocator
        // and the page faults of a text of tens of megabytes per change.
        const QStringView kept(m_text);
        m_spare.truncate(0);
        m_spare.reserve(change.prefix + size + change.suffix);
        m_spare.append(kept.first(change.prefix));
        for (qsizetype i = first; i < pieces.size() - last; ++i)
            m_spare.append(pieces.at(i));
        m_spare.append(kept.last(change.suffix));
        std::swap(m_text, m_spare);
        m_change = change;
        m_pieces = std::move(pieces);
        return;
    }
    qsizetype size = 0;
    for (const QString& piece : pieces)
        size += piece.size();
    m_text.clear();
    m_text.reserve(size);
    for (const QString& piece : pieces)
        m_text.append(piece);
    m_pieces = std::move(pieces);
}

qsizetype InspectorText::keptTexts() const {
    qsizetype kept = 0;
    for (const List<QString>& list : m_lists)
        kept += list.pieces.size();
    return kept;
}

QString InspectorText::make(const ConfigDict& configuration, Domain domain, InspectorFormat format) {
    if (domain != m_domain || format != m_format) {
        m_lists.clear();
        m_pieces.clear();
    }
    m_domain = domain;
    m_format = format;
    ++m_generation;
    const ConfigValue exported(PlistExporter::exportTopLevel(configuration, domain));
    QList<QStringList> placed;
    QStringList made;
    if (format == InspectorFormat::json) {
        const QString skeleton =
            JSONCodec::encode(exported, [&](const QString& key, const ConfigArray& elements) {
                placed.append(elementTexts(m_lists, key, elements, format));
                return QStringList(placed.last().size(), jsonMark);
            });
        made = pieces(skeleton, placed);
    } else {
        const QByteArray skeleton =
            PlistCodec::encodeData(exported, [&](const QString& key, const ConfigArray& elements) {
                placed.append(elementTexts(m_lists, key, elements, format));
                return QByteArrayList(placed.last().size(), xmlMark);
            });
        made = pieces(skeleton, placed);
    }
    if (made.isEmpty()) {
        // The marks did not add up: the text is written whole instead.
        m_pieces.clear();
        m_change.reset();
        m_text = format == InspectorFormat::json ? JSONCodec::encode(exported)
                                                 : QString::fromUtf8(PlistCodec::encodeData(exported));
    } else {
        take(std::move(made));
    }
    // Lists that are gone take their texts with them.
    m_lists.removeIf([this](QHash<QString, List<QString>>::iterator it) { return it->used != m_generation; });
    return m_text;
}

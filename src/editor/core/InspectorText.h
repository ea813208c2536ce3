#pragma once

#include "InspectorFormat.h"
#include "model/ConfigDict.h"
#include "model/Domain.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// The inspector's generated text: a domain's export written in XML or JSON.
// A configuration of thousands of actions is megabytes of text, and an edit
// changes one of them, so the text of each element of a top-level list is
// kept, keyed by the shared value it was made from, and only elements that
// are new or changed are written again. The result is always the same text
// as writing the whole export afresh. The whole text is not put together again
// either: only the stretch between the first and the last changed piece is
// replaced, and the caller learns where that stretch lies.
class InspectorText {
public:
    QString make(const ConfigDict& configuration, Domain domain, InspectorFormat format);

    // How the last text made differs from the one made before it: it starts
    // with `prefix` and ends with `suffix` units of that one (a lower bound of
    // what the two share), or is the same text. None after the first text of a
    // domain or format.
    struct Change {
        qsizetype prefix = 0;
        qsizetype suffix = 0;
        bool same = false;
    };
    const std::optional<Change>& lastChange() const { return m_change; }
    // How many element texts are kept, over every list.
    qsizetype keptTexts() const;

private:
    template <typename Text> struct Piece {
        ConfigValue source; // holds the storage it is keyed by, so that cannot be reused
        Text text;
        quint64 used = 0;
    };
    // One list's pieces, by the storage of the element each was made from.
    template <typename Text> struct List {
        QHash<const void*, Piece<Text>> pieces;
        quint64 used = 0;
    };

    QStringList elementTexts(QHash<QString, List<QString>>& lists, const QString& key,
                             const ConfigArray& elements, InspectorFormat format);
    // The text as pieces in order: the writer's own text between the elements'
    // texts, which are the kept ones themselves.
    template <typename Skeleton>
    QStringList pieces(const Skeleton& skeleton, const QList<QStringList>& placed) const;
    void take(QStringList pieces);

    Domain m_domain = Domain::setupManager;
    InspectorFormat m_format = InspectorFormat::xml;
    quint64 m_generation = 0;
    QHash<QString, List<QString>> m_lists; // by the list's key
    QStringList m_pieces;
    QString m_text;
    QString m_spare; // the text before m_text, its buffer reused for the next one
    std::optional<Change> m_change;
};

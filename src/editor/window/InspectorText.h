#pragma once

#include "InspectorFormat.h"
#include "model/ConfigDict.h"
#include "model/Domain.h"

#include <QByteArray>
#include <QHash>
#include <QString>

// The inspector's generated text: a domain's export written in XML or JSON.
// A configuration of thousands of actions is megabytes of text, and an edit
// changes one of them, so the text of each element of a top-level list is
// kept, keyed by the shared value it was made from, and only elements that
// are new or changed are written again. The result is always the same text
// as writing the whole export afresh.
class InspectorText {
public:
    QString make(const ConfigDict& configuration, Domain domain, InspectorFormat format);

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

    template <typename Text>
    QList<Text> elementTexts(QHash<QString, List<Text>>& lists, const QString& key,
                             const ConfigArray& elements);

    Domain m_domain = Domain::setupManager;
    InspectorFormat m_format = InspectorFormat::xml;
    quint64 m_generation = 0;
    QHash<QString, List<QByteArray>> m_xml; // by the list's key
    QHash<QString, List<QString>> m_json;
};

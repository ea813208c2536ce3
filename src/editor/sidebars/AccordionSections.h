#pragma once

#include "AccordionSection.h"

#include <QList>
#include <QScrollArea>
#include <QString>

// A sidebar's accordion: its sections in a vertical scroll area, one open at
// a time through `open`, each named "accordion." + key. A section whose title
// follows the project (a count) is given an empty title and retitled by
// whoever owns it.
class AccordionSections : public QScrollArea {
    Q_OBJECT
public:
    struct Entry {
        QString title;
        QString key;
        AccordionSection::Content content;
    };

    AccordionSections(const QString& name, AccordionSection::OpenKey open, const QList<Entry>& entries,
                      QWidget* parent = nullptr);

    AccordionSection* section(const QString& key) const;
};

#include "AccordionSections.h"

#include <QVBoxLayout>

AccordionSections::AccordionSections(const QString& name, AccordionSection::OpenKey open,
                                     const QList<Entry>& entries, QWidget* parent)
    : QScrollArea(parent) {
    setObjectName(name);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 6, 0, 6);
    column->setSpacing(0);
    for (const Entry& entry : entries)
        column->addWidget(new AccordionSection(entry.title, entry.key, open, entry.content, content));
    column->addStretch(1);
    setWidget(content);
}

AccordionSection* AccordionSections::section(const QString& key) const {
    return findChild<AccordionSection*>(QStringLiteral("accordion.") + key);
}

/*
 * Stacks an optional title and any number of widgets or layouts from the top down, in the order
 * they are added.
 */
#include "look/Card.h"

#include "look/Eyebrow.h"

#include <QVBoxLayout>

Card::Card(const QString& title, QWidget* content, QWidget* parent)
    : GlassCard(14, parent), m_body(new QVBoxLayout(this)) {
    m_body->setContentsMargins(14, 14, 14, 14);
    m_body->setSpacing(10);
    m_body->setAlignment(Qt::AlignTop);
    // Takes the width on offer, while the height follows the content.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    if (!title.isEmpty())
        m_body->addWidget(new Eyebrow(title, this), 0, Qt::AlignLeft);
    if (content)
        addContent(content);
}

void Card::addContent(QWidget* content) {
    m_body->addWidget(content);
}

void Card::addContent(QLayout* content) {
    m_body->addLayout(content);
}

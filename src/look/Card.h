#pragma once

#include "look/GlassCard.h"

class QLayout;
class QVBoxLayout;

// One part of a tool page on the card surface, under an optional small title.
class Card : public GlassCard {
    Q_OBJECT
public:
    // An empty title shows no label and leaves no room for one.
    explicit Card(const QString& title = QString(), QWidget* content = nullptr, QWidget* parent = nullptr);

    void addContent(QWidget* content);
    void addContent(QLayout* content);
    QVBoxLayout* body() const { return m_body; }

private:
    QVBoxLayout* m_body;
};

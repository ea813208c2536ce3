/*
 * Keeps the note's label in the row at all times and uses its hidden flag as the record of whether
 * there is a note.
 */
#include "look/FieldHeader.h"

#include "look/Eyebrow.h"
#include "look/Tokens.h"

#include <QHBoxLayout>

FieldHeader::FieldHeader(const QString& title, const std::optional<QString>& note, QWidget* parent)
    : QWidget(parent), m_title(new Eyebrow(title, this)),
      m_note(new ToneLabel(QString(), Tokens::help(), ToneLabel::tertiary(), this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(m_title, 0, Qt::AlignBaseline);
    row->addWidget(m_note, 0, Qt::AlignBaseline);
    row->addStretch(1);
    m_note->setObjectName(QStringLiteral("fieldHeader.note"));
    setNote(note);
}

std::optional<QString> FieldHeader::note() const {
    // isVisible() would also be false while a parent is not shown yet, and a note already set
    // would read as none.
    return m_note->isHidden() ? std::nullopt : std::optional<QString>(m_note->text());
}

void FieldHeader::setNote(const std::optional<QString>& note) {
    m_note->setText(note.value_or(QString()));
    // An empty string still counts as a note; only nullopt hides the label.
    m_note->setVisible(note.has_value());
}

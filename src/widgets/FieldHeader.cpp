#include "FieldHeader.h"

#include "Eyebrow.h"
#include "Tokens.h"

#include <QHBoxLayout>

FieldHeader::FieldHeader(const QString& title, const QString& note, QWidget* parent)
    : QWidget(parent), m_title(new Eyebrow(title, this)),
      m_note(new ToneLabel(note, Tokens::help(), ToneLabel::tertiary(), this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(m_title, 0, Qt::AlignBaseline);
    row->addWidget(m_note, 0, Qt::AlignBaseline);
    row->addStretch(1);
    m_note->setVisible(!note.isEmpty());
}

void FieldHeader::setNote(const QString& note) {
    m_note->setText(note);
    m_note->setVisible(!note.isEmpty());
}

#include "ConfigTextEditor.h"

#include "FieldInput.h"
#include "FieldSurface.h"
#include "look/FieldHeader.h"
#include "look/HelpText.h"

#include "look/Tokens.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

ConfigTextEditor::ConfigTextEditor(const QString& title, ValueBinding value, Options options, QWidget* parent)
    : QWidget(parent), m_title(title), m_value(std::move(value)), m_options(std::move(options)),
      m_header(new FieldHeader(title, m_options.note, this)),
      m_box(new FieldSurface(Tokens::cardBackground, Tokens::fieldBorder, 6, this)),
      m_editor(new QPlainTextEdit(m_box)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(m_header);

    auto* inner = new QVBoxLayout(m_box);
    inner->setContentsMargins(3, 0, 3, 0);
    inner->addWidget(m_editor);
    m_box->setFixedHeight(heightFor(m_options.rows));
    m_editor->setObjectName(QStringLiteral("editor.") + title);
    m_editor->setFrameShape(QFrame::NoFrame);
    m_editor->setPlaceholderText(m_options.placeholder);
    m_editor->viewport()->setAutoFillBackground(false);
    m_editor->setTabChangesFocus(true);
    column->addWidget(m_box);
    if (m_options.help)
        column->addWidget(new HelpText(*m_options.help, this));
    applyLook();

    connect(m_editor, &QPlainTextEdit::textChanged, this, &ConfigTextEditor::edited);
    m_value.observe(this, [this] { refresh(); });
    refresh();
}

void ConfigTextEditor::refresh() {
    const QString text = m_value.text();
    if (m_editor->toPlainText() == text)
        return;
    m_refreshing = true;
    m_editor->setPlainText(text);
    m_refreshing = false;
}

void ConfigTextEditor::edited() {
    if (m_refreshing)
        return;
    const QString text = m_editor->toPlainText();
    const std::optional<QString> why = FieldInput::refusal(m_value.textKeyPath(), text);
    m_box->setInvalid(why.has_value());
    m_editor->setToolTip(why.value_or(QString()));
    if (why)
        return;
    m_value.setText(text, false);
}

void ConfigTextEditor::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyLook();
}

void ConfigTextEditor::applyLook() {
    m_editor->setFont(m_options.mono ? Tokens::mono() : Tokens::field());
    const bool dark = Tokens::isDark(palette());
    QPalette p = m_editor->palette();
    p.setColor(QPalette::Base, Qt::transparent);
    p.setColor(QPalette::Text, Tokens::ink(dark));
    p.setColor(QPalette::PlaceholderText, Tokens::tertiaryText(dark));
    m_editor->setPalette(p);
}

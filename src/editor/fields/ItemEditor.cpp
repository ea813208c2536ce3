#include "ItemEditor.h"

#include "PickerBox.h"

#include "editor/preview/IconSourceView.h"
#include "look/ElidedLabel.h"
#include "look/Eyebrow.h"
#include "look/LookButton.h"
#include "look/PlainScrollArea.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

ItemEditor::ItemEditor(const QString& prefix, const QString& lineName, QWidget* parent) : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = plainScrollArea(this);
    outer->addWidget(scroll);
    m_content = new QWidget(scroll);
    m_content->setObjectName(prefix + QStringLiteral("Editor.content"));
    scroll->setWidget(m_content);
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(14, 14, 14, 14);
    m_column->setSpacing(12);

    auto* back = new LookButton(QStringLiteral("‹ All sections"), LookButton::Style::plain,
                                LookButton::Size::regular, m_content);
    back->setObjectName(prefix + QStringLiteral(".back"));
    back->setFont(Tokens::system(13, QFont::Medium));
    back->setTint(Tokens::accent(Tokens::isDark(palette())));
    connect(back, &QPushButton::clicked, this, &ItemEditor::backRequested);
    m_column->addWidget(back, 0, Qt::AlignLeft);

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    m_icon = new IconSourceView(std::nullopt, 40, std::nullopt, std::nullopt, false, m_content);
    m_icon->setObjectName(prefix + QStringLiteral(".icon"));
    header->addWidget(m_icon);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    // A label with no spaces to break at is as wide as its text: it gives up its end rather than
    // push the form past the sidebar's edge.
    m_title = new ElidedLabel(QString(), Tokens::system(15, QFont::Bold), ToneLabel::primary(),
                              Qt::ElideRight, m_content);
    m_title->showFullTextAsToolTip();
    m_title->setObjectName(prefix + QStringLiteral(".title"));
    m_line = new ToneLabel(QString(), Tokens::system(12), ToneLabel::secondary(), m_content);
    m_line->setObjectName(prefix + QLatin1Char('.') + lineName);
    names->addWidget(m_title);
    names->addWidget(m_line);
    header->addLayout(names, 1);
    m_column->addLayout(header);
    m_underHeader = m_column->count();

    auto* kindColumn = new QVBoxLayout;
    kindColumn->setSpacing(4);
    kindColumn->addWidget(new Eyebrow(QStringLiteral("Kind"), m_content));
    m_kindPicker = new PickerBox(m_content);
    m_kindPicker->setObjectName(prefix + QStringLiteral(".kind"));
    m_kindPicker->setFont(Tokens::field());
    kindColumn->addWidget(m_kindPicker);
    m_column->addLayout(kindColumn);
}

void ItemEditor::addUnderHeader(QWidget* widget) {
    m_column->insertWidget(m_underHeader++, widget);
}

void ItemEditor::showHeader(const std::optional<ConfigValue>& icon, const std::optional<QColor>& accent,
                            const QString& fallbackIcon, const QString& title, const QString& line) {
    m_icon->setSource(icon);
    m_icon->setFallback(fallbackIcon);
    m_icon->setAccent(accent);
    m_title->setFullText(title);
    m_line->setText(line);
}

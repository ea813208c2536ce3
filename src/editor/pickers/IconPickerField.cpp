#include "IconPickerField.h"

#include "IconPickerCard.h"
#include "PickButton.h"

#include "editor/preview/IconSourceView.h"
#include "look/CardShape.h"
#include "look/Eyebrow.h"
#include "look/FieldChrome.h"
#include "look/Tokens.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// The preview's frame: 3 points of inset on the card background, radius 8.
class PreviewFrame : public QWidget {
public:
    explicit PreviewFrame(QWidget* content) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(3, 3, 3, 3);
        layout->addWidget(content);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const bool dark = Tokens::isDark(palette());
        paintCardShape(p, rect(), 8, Tokens::cardBackground(dark), Tokens::cardBorder(dark));
    }
};

} // namespace

IconPickerField::IconPickerField(const PickerContext& context, const QString& title, ValueBinding value,
                                 const QString& placeholder, IconImageRole role, QWidget* parent)
    : QWidget(parent), m_context(context), m_title(title), m_value(value), m_model(std::move(value)),
      m_role(role), m_column(new QVBoxLayout(this)), m_pick(new PickButton),
      m_text(new FieldChrome(placeholder, true)),
      m_preview(new IconSourceView(std::nullopt, 34, std::nullopt, std::nullopt, false)) {
    setObjectName(QStringLiteral("iconPicker.") + title);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(4);

    auto* header = new QHBoxLayout;
    header->setSpacing(4);
    header->addWidget(new Eyebrow(title));
    header->addStretch(1);
    m_pick->setObjectName(QStringLiteral("iconPick.") + title);
    connect(m_pick, &QAbstractButton::clicked, this, [this] { setPickerShown(!isPickerShown()); });
    header->addWidget(m_pick);
    m_column->addLayout(header);

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    m_text->setObjectName(QStringLiteral("iconField.") + title);
    connect(m_text, &QLineEdit::textEdited, this, [this](const QString& text) { m_model.writeLight(text); });
    row->addWidget(m_text, 1, Qt::AlignVCenter);
    if (role != IconImageRole::icon)
        m_preview->setFallback(QStringLiteral("symbol:photo"));
    m_preview->setObjectName(QStringLiteral("iconPreview.") + title);
    row->addWidget(new PreviewFrame(m_preview), 0, Qt::AlignVCenter);
    m_column->addLayout(row);

    m_value.observe(this, [this] { refresh(); });
    refresh();
}

void IconPickerField::setPickerShown(bool shown) {
    if (shown == isPickerShown())
        return;
    if (shown) {
        // A new card each time: its tab, search and sheet start afresh.
        PickerContext context = m_context;
        context.project = m_context.projectFor(this);
        m_card = new IconPickerCard(context, m_value, m_role);
        connect(m_card, &IconPickerCard::settingsRequested, this, &IconPickerField::settingsRequested);
        m_column->addWidget(m_card);
        m_card->show();
    } else {
        delete m_card;
        m_card = nullptr;
    }
    m_pick->setOpen(shown);
}

void IconPickerField::refresh() {
    m_text->setTextIfChanged(m_model.lightString());
    m_preview->setSource(m_value.get());
}

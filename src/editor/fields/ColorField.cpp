#include "ColorField.h"

#include "ColorChooser.h"
#include "FieldInput.h"
#include "look/FieldChrome.h"
#include "look/HelpText.h"

#include "look/Eyebrow.h"
#include "look/Symbols.h"
#include "look/Tokens.h"
#include "model/NamedColors.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString& fallbackHex = NamedColors::defaultAccent;

// The colour well: a rounded swatch of the colour the field resolves to.
class Swatch : public QPushButton {
public:
    explicit Swatch(QWidget* parent) : QPushButton(parent) {
        setFixedSize(36, 24);
        setCursor(Qt::PointingHandCursor);
    }
    QColor color;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool dark = Tokens::isDark(palette());
        p.setPen(QPen(Tokens::fieldBorder(dark), 1));
        p.setBrush(Tokens::cardBackground(dark));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawRoundedRect(QRectF(rect()).adjusted(4, 4, -4, -4), 3, 3);
    }
};

QIcon dot(const QColor& color) {
    return QIcon(Symbols::pixmap(QStringLiteral("circle.fill"), 12, color, 2.0));
}

} // namespace

ColorField::ColorField(const QString& title, ValueBinding value, Options options, QWidget* parent)
    : QWidget(parent), m_title(title), m_value(std::move(value)), m_options(std::move(options)),
      m_swatch(new Swatch(this)), m_field(new FieldChrome(true, this)), m_menu(new QToolButton(this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(new Eyebrow(title, this));
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    m_swatch->setObjectName(QStringLiteral("colorPicker.") + title);
    m_field->setObjectName(QStringLiteral("color.") + title);
    m_field->setPlaceholderText(m_options.placeholder);
    m_menu->setObjectName(QStringLiteral("colorMenu.") + title);
    m_menu->setText(QStringLiteral("##"));
    m_menu->setFont(Tokens::mono());
    m_menu->setAutoRaise(true);
    m_menu->setPopupMode(QToolButton::InstantPopup);
    m_menu->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_menu->setToolTip(QStringLiteral("System named colors (adapt to light and dark mode)"));
    auto* menu = new QMenu(m_menu);
    menu->setObjectName(QStringLiteral("colorMenu.") + title + QStringLiteral(".menu"));
    for (const QString& name : m_options.namedOptions.value_or(NamedColors::names())) {
        const QString label = QStringLiteral("##") + name;
        QAction* entry = menu->addAction(label);
        entry->setObjectName(QStringLiteral("colorOption.") + name);
        const std::optional<QString> hex = NamedColors::hex(name);
        if (const std::optional<QColor> c = hex ? colorFromHex(*hex) : std::nullopt)
            entry->setIcon(dot(*c));
        connect(entry, &QAction::triggered, this, [this, label] { write(label); });
    }
    m_menu->setMenu(menu);
    row->addWidget(m_swatch);
    row->addWidget(m_field, 1);
    row->addWidget(m_menu);
    column->addLayout(row);
    if (m_options.help)
        column->addWidget(new HelpText(*m_options.help, this));

    connect(m_swatch, &QPushButton::clicked, this, &ColorField::pick);
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (FieldInput::admit(m_field, m_value.textKeyPath(), text))
            write(text);
    });
    m_value.observe(this, [this] { refresh(); });
    refresh();
}

QColor ColorField::swatch() const {
    return static_cast<Swatch*>(m_swatch)->color;
}

bool ColorField::isValid() const {
    const std::optional<ConfigValue> value = m_value.get();
    std::optional<QString> text;
    if (value)
        text = value->isString() ? std::optional<QString>(value->string()) : value->displayString();
    return NamedColors::isValidHexOrNamed(text);
}

QString ColorField::hexText(const QColor& color) {
    const QColor rgb = color.toRgb();
    auto channel = [](float c) { return int(std::lround(double(c) * 255.0)); };
    return QString::asprintf("#%02X%02X%02X", channel(rgb.redF()), channel(rgb.greenF()),
                             channel(rgb.blueF()));
}

void ColorField::refresh() {
    const QString text = m_value.text();
    if (m_field->text() != text)
        m_field->setText(text);
    m_field->setInvalid(!isValid());
    const QString resolved = NamedColors::resolve(m_value.get(), fallbackHex);
    auto* well = static_cast<Swatch*>(m_swatch);
    well->color = colorFromHex(resolved).value_or(Tokens::accent(Tokens::isDark(palette())));
    well->update();
}

void ColorField::write(const QString& text) {
    m_value.setText(text, false);
}

void ColorField::pick() {
    if (const std::optional<QColor> picked = ColorChooser::choose(swatch(), this))
        write(hexText(*picked));
}

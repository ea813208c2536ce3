#include "SpecDisclosure.h"

#include "FieldSurface.h"

#include "DisclosureChevron.h"
#include "look/Eyebrow.h"
#include "look/Symbols.h"
#include "look/Tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTransform>
#include <QVBoxLayout>

namespace {

// The toggle: chevron, eyebrow title, count chip; no bezel.
class DisclosureToggle : public QPushButton {
public:
    using QPushButton::QPushButton;
    bool open = false;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        DisclosureChevron::paint(p, *this, QPointF(4.5, height() / 2.0), 9, open);
    }
};

class Chip : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Tokens::chipWell(Tokens::isDark(palette())));
        p.drawRoundedRect(QRectF(rect()), 4, 4);
        p.end();
        QLabel::paintEvent(e);
    }
};

} // namespace

SpecDisclosure::SpecDisclosure(const QString& title, std::optional<int> count, QWidget* trailing,
                               Content content, QWidget* parent)
    : QWidget(parent), m_titleText(title), m_toggle(new DisclosureToggle(this)), m_chip(new Chip(this)),
      m_build(std::move(content)),
      m_panel(new FieldSurface(Tokens::panelBackground, Tokens::cardBorder, 8, this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    // The button spans chevron, title and chip, so all of them take the click.
    auto* label = new QHBoxLayout(m_toggle);
    label->setContentsMargins(15, 0, 0, 0);
    label->setSpacing(6);
    auto* eyebrow = new Eyebrow(title, m_toggle);
    eyebrow->setObjectName(QStringLiteral("specDisclosure.title"));
    eyebrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->addWidget(eyebrow);
    m_chip->setFont(Tokens::system(9, QFont::Bold));
    m_chip->setContentsMargins(4, 1, 4, 1);
    m_chip->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette chipPalette = m_chip->palette();
    chipPalette.setColor(QPalette::WindowText, Tokens::secondaryText(Tokens::isDark(palette())));
    m_chip->setPalette(chipPalette);
    label->addWidget(m_chip);
    m_toggle->setObjectName(QStringLiteral("specDisclosure.") + title);
    m_toggle->setCursor(Qt::PointingHandCursor);
    m_toggle->setFlat(true);
    m_toggle->setMinimumSize(label->sizeHint());
    m_toggle->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    header->addWidget(m_toggle);
    header->addStretch(1);
    if (trailing) {
        trailing->setParent(this);
        header->addWidget(trailing);
    }
    column->addLayout(header);
    auto* panelLayout = new QVBoxLayout(m_panel);
    panelLayout->setContentsMargins(8, 8, 8, 8);
    m_panel->hide();
    column->addWidget(m_panel);
    setCount(count);
    connect(m_toggle, &QPushButton::clicked, this, [this] { setOpen(!m_open); });
}

void SpecDisclosure::setOpen(bool open) {
    if (open == m_open)
        return;
    m_open = open;
    static_cast<DisclosureToggle*>(m_toggle)->open = open;
    m_toggle->update();
    if (open && !m_content && m_build) {
        m_content = m_build(m_panel);
        if (m_content)
            m_panel->layout()->addWidget(m_content);
    }
    m_panel->setVisible(open);
}

void SpecDisclosure::setTitle(const QString& title) {
    if (title == m_titleText)
        return;
    m_titleText = title;
    if (auto* eyebrow = m_toggle->findChild<Eyebrow*>())
        eyebrow->setText(title.toUpper());
    m_toggle->setMinimumSize(m_toggle->layout()->sizeHint());
    m_toggle->setObjectName(QStringLiteral("specDisclosure.") + title);
}

void SpecDisclosure::setCount(std::optional<int> count) {
    const bool shown = count && *count >= 1;
    m_chip->setText(shown ? QString::number(*count) : QString());
    m_chip->setVisible(shown);
    // The button's own size hint knows nothing of the row inside it.
    m_toggle->setMinimumSize(m_toggle->layout()->sizeHint());
}

std::optional<QString> SpecDisclosure::countText() const {
    return m_chip->isHidden() ? std::nullopt : std::optional<QString>(m_chip->text());
}

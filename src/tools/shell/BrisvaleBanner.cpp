#include "BrisvaleBanner.h"

#include "look/BrisvaleBrand.h"
#include "look/ElidedLabel.h"
#include "look/ImageView.h"
#include "look/Tokens.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

QLabel* textLine(const QString& text, const QFont& font, double opacity, QWidget* parent) {
    auto* label = new ToneLabel(text, font, ToneLabel::fixed(Tokens::onFill(opacity)), parent);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    return label;
}

} // namespace

BrisvaleBanner::BrisvaleBanner(const QString& caption, QWidget* trailing, QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 16, 20, 16);
    row->setSpacing(16);

    auto* image = new ImageView(QStringLiteral(":/images/BrisvaleLogo.svg"), 56, this);
    image->setObjectName(QStringLiteral("gallery.logo"));
    image->setAccessibleName(QStringLiteral("Brisvale"));
    auto* shadow = new QGraphicsDropShadowEffect(image);
    shadow->setColor(Tokens::shade(0.25));
    shadow->setBlurRadius(12);
    shadow->setOffset(0, 2);
    image->setGraphicsEffect(shadow);
    row->addWidget(image);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* title = textLine(QStringLiteral("Tessellon"), Tokens::system(24, QFont::Bold), 1.0, this);
    title->setObjectName(QStringLiteral("gallery.banner"));
    texts->addWidget(title);
    texts->addWidget(textLine(QStringLiteral("by Brisvale"), Tokens::system(12, QFont::Medium), 0.85, this));
    texts->addSpacing(4);
    // Only the tagline gives way when the banner is narrow.
    auto* tagline =
        new ElidedLabel(QStringLiteral("All Tools · for this Mac and Jamf Pro"), Tokens::system(12),
                        ToneLabel::fixed(Tokens::onFill(0.75)), Qt::ElideRight, this);
    tagline->setObjectName(QStringLiteral("gallery.tagline"));
    texts->addWidget(tagline);
    row->addLayout(texts, 1);
    row->addSpacing(12);

    auto* end = new QVBoxLayout;
    end->setSpacing(6);
    if (trailing)
        end->addWidget(trailing, 0, Qt::AlignRight);
    m_caption = textLine(caption, Tokens::system(11), 0.75, this);
    m_caption->setObjectName(QStringLiteral("gallery.caption"));
    end->addWidget(m_caption, 0, Qt::AlignRight);
    row->addLayout(end);
    applyDarkLook();
}

void BrisvaleBanner::setCaption(const QString& caption) {
    m_caption->setText(caption);
}

QString BrisvaleBanner::caption() const {
    return m_caption->text();
}

void BrisvaleBanner::applyDarkLook() {
    // The banner and all it holds take the dark appearance, whatever the window's.
    QPalette dark = palette();
    dark.setColor(QPalette::Window, Tokens::darkWindow());
    dark.setColor(QPalette::WindowText, Tokens::onFill(0.85));
    dark.setColor(QPalette::Button, Tokens::darkButton());
    dark.setColor(QPalette::ButtonText, Tokens::onFill(0.85));
    dark.setColor(QPalette::Base, Tokens::darkBase());
    dark.setColor(QPalette::Text, Tokens::onFill(0.85));
    if (dark != palette())
        setPalette(dark);
}

void BrisvaleBanner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    p.setPen(Qt::NoPen);
    p.setBrush(BrisvaleBrand::gradient(r));
    p.drawRoundedRect(r, 16, 16);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Tokens::onFill(0.15), 1));
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 15.5, 15.5);
}

void BrisvaleBanner::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange)
        applyDarkLook();
}

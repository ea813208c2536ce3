#include "SpecFieldView.h"

#include "FieldControlRule.h"
#include "FieldSurface.h"
#include "look/HelpText.h"

#include "look/Eyebrow.h"
#include "look/LookButton.h"
#include "look/Symbols.h"
#include "look/Tokens.h"
#include "platform/StandIn.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// A small tinted tag ("Added in v1.4", "Jamf Pro only").
class Tag : public QLabel {
public:
    Tag(const QString& text, const QColor& color, QWidget* parent) : QLabel(text, parent), m_color(color) {
        setFont(Tokens::system(10, QFont::DemiBold));
        setContentsMargins(6, 2, 6, 2);
        QPalette p = palette();
        p.setColor(QPalette::WindowText, color);
        setPalette(p);
        setTextFormat(Qt::PlainText);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Tokens::withOpacity(m_color, 0.094));
        p.drawRoundedRect(QRectF(rect()), 5, 5);
        p.end();
        QLabel::paintEvent(e);
    }

private:
    QColor m_color;
};

// The docs button: "Docs" and a small arrow, in the accent colour.
class DocsLink : public QPushButton {
public:
    explicit DocsLink(QWidget* parent) : QPushButton(parent) {
        setCursor(Qt::PointingHandCursor);
        setFlat(true);
        setFont(Tokens::help());
    }
    QSize sizeHint() const override {
        const QFontMetrics m(font());
        return {m.horizontalAdvance(QStringLiteral("Docs")) + 2 + 8, m.height()};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QColor accent = Tokens::accent(Tokens::isDark(palette()));
        p.setPen(accent);
        p.setFont(font());
        const QFontMetrics m(font());
        const int textWidth = m.horizontalAdvance(QStringLiteral("Docs"));
        p.drawText(QRect(0, 0, textWidth, height()), Qt::AlignVCenter, QStringLiteral("Docs"));
        const QPixmap arrow =
            Symbols::pixmap(QStringLiteral("arrow.up.right"), 8, accent, devicePixelRatioF());
        p.drawPixmap(QRectF(textWidth + 2, (height() - 8) / 2.0, 8, 8), arrow, arrow.rect());
    }
};

} // namespace

SpecFieldView::SpecFieldView(const KeySpec& spec, DictBinding root, QStringList path, Domain domain,
                             const PickerContext& pickers, QWidget* parent)
    : QWidget(parent), m_spec(spec), m_root(std::move(root)), m_path(std::move(path)), m_domain(domain),
      m_pickers(pickers),
      m_note(new FieldSurface([](bool) { return Tokens::withOpacity(Tokens::warning(), 0.094); },
                              [](bool) { return Tokens::withOpacity(Tokens::warning(), 0.4); }, 6, this)),
      m_noteText(new QLabel(m_note)) {
    setObjectName(QStringLiteral("specField.") + spec.key);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    auto* note = new QHBoxLayout(m_note);
    note->setContentsMargins(8, 5, 8, 5);
    note->setSpacing(6);
    auto* warning = new SymbolView(
        QStringLiteral("exclamationmark.triangle.fill"), 10, [](bool) { return Tokens::warning(); }, m_note);
    note->addWidget(warning, 0, Qt::AlignTop);
    m_noteText->setObjectName(QStringLiteral("specDeprecated.") + spec.key);
    m_noteText->setWordWrap(true);
    m_noteText->setFont(Tokens::help());
    m_noteText->setTextFormat(Qt::RichText);
    note->addWidget(m_noteText, 1);
    auto* rename = new LookButton(QStringLiteral("Rename"), LookButton::Style::bordered,
                                  LookButton::Size::small, m_note);
    rename->setObjectName(QStringLiteral("specRename.") + spec.key);
    note->addWidget(rename);
    connect(rename, &QPushButton::clicked, this, [this] {
        if (!m_noteAlias.isEmpty())
            this->rename(m_noteAlias);
    });
    column->addWidget(m_note);

    column->addWidget(FieldControlRule::control(*this, this));

    const bool hasTags = spec.introducedIn || spec.jamfProOnly;
    if (!spec.description.isEmpty() || hasTags) {
        auto* footer = new QVBoxLayout;
        footer->setSpacing(3);
        if (!spec.description.isEmpty())
            footer->addWidget(new HelpText(spec.description, this));
        if (hasTags) {
            auto* tags = new QHBoxLayout;
            tags->setSpacing(4);
            if (spec.introducedIn) {
                auto* tag = new Tag(QStringLiteral("Added in v") + *spec.introducedIn, Tokens::info(), this);
                tag->setObjectName(QStringLiteral("specTag.introduced"));
                tags->addWidget(tag);
            }
            if (spec.jamfProOnly) {
                auto* tag = new Tag(QStringLiteral("Jamf Pro only"), Tokens::warning(), this);
                tag->setObjectName(QStringLiteral("specTag.jamfProOnly"));
                tags->addWidget(tag);
            }
            tags->addStretch(1);
            footer->addLayout(tags);
        }
        column->addLayout(footer);
    }
    m_root.observe(this, [this] { refreshNote(); });
    refreshNote();
}

ConfigDict SpecFieldView::container() const {
    const ConfigDict whole = m_root.get();
    if (m_path.size() <= 1)
        return whole;
    const std::optional<ConfigValue> parent = whole.pathAt(m_path.mid(0, m_path.size() - 1));
    return parent && parent->isDict() ? parent->dict() : ConfigDict();
}

std::optional<QString> SpecFieldView::foundAlias() const {
    const ConfigDict holder = container();
    if (holder.contains(m_spec.key))
        return std::nullopt;
    for (const QString& alias : m_spec.deprecatedAliases)
        if (holder.contains(alias))
            return alias;
    return std::nullopt;
}

bool SpecFieldView::looksMono() const {
    const QString placeholder = m_spec.placeholder.value_or(QString());
    if (placeholder.startsWith(QLatin1Char('/')) || placeholder.startsWith(QLatin1Char('$')))
        return true;
    for (QChar c : {u'%', u'[', u'_', u'.'})
        if (placeholder.contains(c))
            return true;
    return false;
}

void SpecFieldView::rename(const QString& alias) {
    QStringList old = m_path.mid(0, m_path.size() - 1);
    old.append(alias);
    ConfigDict copy = m_root.get();
    const std::optional<ConfigValue> moved = copy.pathAt(old);
    if (!moved)
        return;
    copy.setPathAt(old, std::nullopt);
    copy.setPathAt(m_path, moved);
    m_root.set(copy);
}

bool SpecFieldView::docsAddressParses(const std::optional<QString>& address) {
    if (!address || address->isEmpty())
        return false;
    const QUrl url(*address, QUrl::StrictMode);
    return url.isValid() && !url.scheme().isEmpty();
}

QPushButton* SpecFieldView::makeDocsLink(QWidget* parent) const {
    if (!docsAddressParses(m_spec.docURL))
        return nullptr;
    auto* link = new DocsLink(parent);
    link->setObjectName(QStringLiteral("specDocs.") + m_spec.key);
    link->setToolTip(*m_spec.docURL);
    const QUrl url(*m_spec.docURL, QUrl::StrictMode);
    connect(link, &QPushButton::clicked, link, [url] { StandIn::open(url); });
    return link;
}

QWidget* SpecFieldView::makeHeader(QWidget* parent) const {
    auto* header = new QWidget(parent);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new Eyebrow(m_spec.title, header), 0, Qt::AlignBaseline);
    row->addStretch(1);
    if (QPushButton* link = makeDocsLink(header))
        row->addWidget(link, 0, Qt::AlignBaseline);
    return header;
}

void SpecFieldView::refreshNote() {
    const std::optional<QString> alias = foundAlias();
    m_note->setVisible(alias.has_value());
    if (!alias || *alias == m_noteAlias)
        return;
    m_noteAlias = *alias;
    const QString mono = Tokens::mono().family().toHtmlEscaped();
    auto code = [&mono](const QString& text) {
        return QStringLiteral("<span style=\"font-family:'%1'\">%2</span>").arg(mono, text.toHtmlEscaped());
    };
    m_noteText->setText(QStringLiteral("Found deprecated ") + code(*alias) + QStringLiteral("; rename to ") +
                        code(m_spec.key));
}

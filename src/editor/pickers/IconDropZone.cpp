#include "IconDropZone.h"

#include "JamfIconUpload.h"

#include "services/IconDropStatus.h"
#include "services/IconDropUpload.h"

#include "model/ProjectModel.h"

#include "look/ProgressSpinner.h"
#include "look/Symbols.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// Prefers its text on one line and wraps only when the width runs short.
class PromptLabel : public ToneLabel {
public:
    PromptLabel() : ToneLabel(QString(), Tokens::help(), ToneLabel::secondary()) {
        setWordWrap(true);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }
    QSize sizeHint() const override {
        return {fontMetrics().horizontalAdvance(text()) + 2, ToneLabel::sizeHint().height()};
    }
    QSize minimumSizeHint() const override { return {fontMetrics().averageCharWidth() * 12, 0}; }
};

constexpr int inset = 6;
constexpr int leastHeight = 40;
constexpr qreal radius = 8;
} // namespace

IconDropZone::IconDropZone(const PickerContext& context, bool resize, QWidget* parent)
    : QWidget(parent), m_context(context), m_resize(resize), m_status(new IconDropStatus(this)),
      m_spinner(new ProgressSpinner(ProgressSpinner::Size::small, this)),
      m_symbol(new SymbolView(
          QStringLiteral("arrow.up.doc"), 14, [](bool dark) { return Tokens::secondaryText(dark); }, this)),
      m_row(new PromptLabel),
      m_message(new ToneLabel(QString(), Tokens::help(), ToneLabel::secondary(), this)) {
    setObjectName(QStringLiteral("iconDropZone"));
    setAcceptDrops(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    setMinimumHeight(leastHeight);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignHCenter);
    m_message->setObjectName(QStringLiteral("iconDropZone.message"));
    m_row->setObjectName(QStringLiteral("iconDropZone.prompt"));
    m_row->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(4);
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    row->addStretch(1);
    row->addWidget(m_spinner, 0, Qt::AlignVCenter);
    row->addWidget(m_symbol, 0, Qt::AlignVCenter);
    row->addWidget(m_row, 0, Qt::AlignVCenter);
    row->addStretch(1);
    column->addStretch(1);
    column->addLayout(row);
    column->addWidget(m_message);
    column->addStretch(1);

    connect(m_status, &IconDropStatus::changed, this, &IconDropZone::refresh);
    refresh();
}

QString IconDropZone::prompt() const {
    return m_resize ? QStringLiteral("Drop an image here to upload it to Jamf Pro (fitted to 512×512)")
                    : QStringLiteral("Drop an image here to upload it to Jamf Pro (served at up to 512 px)");
}

QString IconDropZone::rowText() const {
    return m_row->text();
}

QString IconDropZone::messageText() const {
    return m_message->text();
}

bool IconDropZone::messageShown() const {
    return !m_message->isHidden();
}

void IconDropZone::refresh() {
    m_spinner->setVisible(m_busy);
    m_symbol->setVisible(!m_busy);
    m_row->setText(m_busy ? m_status->message().value_or(QStringLiteral("Uploading…")) : prompt());
    const bool showMessage = !m_busy && m_status->message().has_value();
    m_message->setVisible(showMessage);
    if (showMessage) {
        m_message->setText(*m_status->message());
        m_message->setColor(m_status->isError() ? ToneLabel::fixed(Tokens::error()) : ToneLabel::secondary());
    }
    updateGeometry();
}

QString IconDropZone::imageToTake(const QList<QUrl>& urls) {
    for (const QUrl& url : urls) {
        if (url.isLocalFile() && JamfIconUpload::hasImageExtension(url.toLocalFile()))
            return url.toLocalFile();
    }
    return {};
}

bool IconDropZone::takeDrop(const QList<QUrl>& urls) {
    if (m_busy)
        return false;
    const QString file = imageToTake(urls);
    if (file.isEmpty())
        return false;
    m_busy = true;
    refresh();
    const QPointer<IconDropZone> self(this);
    [](QPointer<IconDropZone> zone, QString path) -> QCoro::Task<> {
        QCoro::Task<std::optional<QString>> upload =
            IconDropUpload::uploadDroppedIcon(path, zone->m_context.project, zone->m_status, zone->m_resize,
                                              *zone->m_context.connections, *zone->m_context.library);
        const std::optional<QString> url = co_await std::move(upload);
        if (!zone)
            co_return;
        zone->m_busy = false;
        zone->refresh();
        if (url)
            emit zone->uploaded(*url);
    }(self, file);
    return true;
}

void IconDropZone::setTargeted(bool targeted) {
    if (m_targeted == targeted)
        return;
    m_targeted = targeted;
    update();
}

void IconDropZone::dragEnterEvent(QDragEnterEvent* event) {
    if (!m_busy && event->mimeData()->hasUrls() && !imageToTake(event->mimeData()->urls()).isEmpty()) {
        event->acceptProposedAction();
        setTargeted(true);
    } else {
        event->ignore();
    }
}

void IconDropZone::dragMoveEvent(QDragMoveEvent* event) {
    if (m_targeted && !m_busy)
        event->acceptProposedAction();
    else
        event->ignore();
}

void IconDropZone::dragLeaveEvent(QDragLeaveEvent* event) {
    setTargeted(false);
    QWidget::dragLeaveEvent(event);
}

void IconDropZone::dropEvent(QDropEvent* event) {
    setTargeted(false);
    if (event->mimeData()->hasUrls() && takeDrop(event->mimeData()->urls()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void IconDropZone::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dark = Tokens::isDark(palette());
    const QColor accent = Tokens::accent(dark);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(r, radius, radius);
    if (m_targeted)
        p.fillPath(shape, Tokens::withOpacity(accent, 0.10));
    QPen pen(m_targeted ? accent : Tokens::fieldBorder(dark), 1, Qt::CustomDashLine);
    pen.setDashPattern({4, 3});
    p.setPen(pen);
    p.drawPath(shape);
}

void IconDropZone::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        update();
}

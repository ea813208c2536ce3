#include "RemoteImageView.h"

#include "look/ProgressSpinner.h"
#include "look/Symbols.h"
#include "look/Tokens.h"
#include "platform/ImageDecoder.h"
#include "services/JamfProClient.h"
#include "services/ReplyLimits.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>

namespace {

bool webScheme(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

} // namespace

RemoteImageView::RemoteImageView(QNetworkAccessManager* network, int side, qreal cornerRadius,
                                 QWidget* parent)
    : QWidget(parent), m_network(network), m_side(side), m_radius(cornerRadius),
      m_spinner(new ProgressSpinner(ProgressSpinner::Size::small, this)) {
    setFixedSize(side, side);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_spinner, 0, Qt::AlignCenter);
}

RemoteImageView::~RemoteImageView() {
    abortReply();
}

bool RemoteImageView::isFetchable(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && webScheme(url) && !url.host().isEmpty();
}

QSize RemoteImageView::sizeHint() const {
    return {m_side, m_side};
}

void RemoteImageView::setFailureSymbol(const QString& symbol) {
    m_failureSymbol = symbol;
    if (m_phase == Phase::failed)
        setPhase(Phase::failed);
}

void RemoteImageView::abortReply() {
    if (QNetworkReply* reply = m_reply.data()) {
        m_reply.clear();
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void RemoteImageView::setAddress(const QString& address) {
    if (address == m_address && m_phase != Phase::empty)
        return;
    abortReply();
    m_address = address;
    m_image = QImage();
    if (!isFetchable(address) || !m_network) {
        setPhase(Phase::failed);
        return;
    }
    QNetworkRequest request{QUrl(address, QUrl::StrictMode)};
    // Redirects are followed one by one, and only to web addresses.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(maxRedirects);
    request.setTransferTimeout(timeoutMs);
    // Never send cookies or stored credentials along with an image request.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    ReplyLimits::bufferSockets(*m_network);
    QNetworkReply* reply = m_network->get(request);
    m_reply = reply;
    connect(reply, &QNetworkReply::redirected, this, [reply](const QUrl& target) {
        if (webScheme(target) && !target.host().isEmpty())
            emit reply->redirectAllowed();
        else
            reply->abort();
    });
    ReplyLimits::holdTo(reply, maxBytes, JamfProClient::limits().pace);
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finish(reply); });
    setPhase(Phase::loading);
}

void RemoteImageView::finish(QNetworkReply* reply) {
    reply->deleteLater();
    if (reply != m_reply.data())
        return;
    m_reply.clear();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status != 200) {
        setPhase(Phase::failed);
        return;
    }
    const QByteArray bytes = reply->readAll();
    if (bytes.size() > maxBytes) {
        setPhase(Phase::failed);
        return;
    }
    m_image = ImageDecoder::decode(bytes);
    setPhase(m_image.isNull() ? Phase::failed : Phase::loaded);
}

void RemoteImageView::setPhase(Phase phase) {
    const bool changed = phase != m_phase;
    m_phase = phase;
    // Until there is an image, the spinner holds its place (also for good after a
    // failure when no fallback symbol is set).
    const bool spin = phase == Phase::empty || phase == Phase::loading ||
                      (phase == Phase::failed && m_failureSymbol.isEmpty());
    m_spinner->setVisible(spin);
    update();
    if (changed)
        emit phaseChanged(phase);
}

void RemoteImageView::paintEvent(QPaintEvent*) {
    if (m_phase == Phase::loaded) {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), m_radius, m_radius);
        p.setClipPath(clip);
        const QSizeF fitted = QSizeF(m_image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
        const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2),
                            fitted);
        p.drawImage(target, m_image);
    } else if (m_phase == Phase::failed && !m_failureSymbol.isEmpty()) {
        QPainter p(this);
        const int inset = 8;
        const int side = std::max(1, std::min(width(), height()) - 2 * inset);
        const QPixmap symbol = Symbols::pixmap(
            m_failureSymbol, side, Tokens::secondaryText(Tokens::isDark(palette())), devicePixelRatioF());
        p.drawPixmap(QRect((width() - side) / 2, (height() - side) / 2, side, side), symbol);
    }
}

void RemoteImageView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        update();
}

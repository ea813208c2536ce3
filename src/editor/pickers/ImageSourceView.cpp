#include "ImageSourceView.h"

#include "RemoteImageView.h"

#include "catalog_io/BundleCatalog.h"
#include "model/NamedColors.h"
#include "platform/ImageDecoder.h"
#include "widgets/AppResources.h"
#include "widgets/Symbols.h"
#include "widgets/Tokens.h"

#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

namespace {

QString firstNonEmpty(std::initializer_list<QString> texts) {
    for (const QString& t : texts) {
        if (!t.isEmpty())
            return t;
    }
    return {};
}

QString stringEntry(const ConfigValue& value, const QString& key) {
    const ConfigValue* entry = value.isDict() ? value.dict().find(key) : nullptr;
    return entry && entry->isString() ? entry->string() : QString();
}

// A regular file (links resolved) of a bounded size, decoded once.
QImage readImageFile(const QString& path) {
    const QFileInfo info(QFileInfo(path).canonicalFilePath());
    if (!info.exists() || !info.isFile() || info.size() > ImageSourceView::maxFileBytes)
        return {};
    return ImageDecoder::decodeFile(info.filePath());
}

QString symbolForBuiltIn(const QString& text) {
    if (text == QLatin1String("name:Checklist"))
        return QStringLiteral("checkmark.circle");
    if (text == QLatin1String("name:NSComputer") || text == QLatin1String("name:Computer"))
        return QStringLiteral("desktopcomputer");
    return {};
}

} // namespace

ImageSourceView::ImageSourceView(QNetworkAccessManager* network, int side, QWidget* parent)
    : QWidget(parent), m_network(network), m_side(side) {
    setFixedSize(side, side);
}

QSize ImageSourceView::sizeHint() const {
    return {m_side, m_side};
}

QString ImageSourceView::sourceText(const std::optional<ConfigValue>& source) {
    if (!source)
        return {};
    if (source->isString())
        return source->string();
    return firstNonEmpty(
        {stringEntry(*source, QStringLiteral("light")), stringEntry(*source, QStringLiteral("dark"))});
}

ImageSourceView::Kind ImageSourceView::kindOf(const QString& text) {
    if (text.startsWith(QLatin1String("symbol:")))
        return Kind::symbol;
    if (text.startsWith(QLatin1String("http://")) || text.startsWith(QLatin1String("https://")))
        return Kind::remote;
    if (text.startsWith(QLatin1Char('#')))
        return Kind::color;
    if (text.endsWith(QLatin1String(".app")))
        return Kind::app;
    if (text.startsWith(QLatin1Char('/')))
        return Kind::file;
    if (text == QLatin1String("name:AppIcon") || !symbolForBuiltIn(text).isEmpty())
        return Kind::builtIn;
    return Kind::none;
}

QColor ImageSourceView::tileColor(const QString& text) {
    std::optional<QColor> color;
    if (text.startsWith(QLatin1String("##"))) {
        if (const auto hex = NamedColors::hex(text.mid(2)))
            color = colorFromHex(*hex);
    } else {
        color = colorFromHex(text);
    }
    return color.value_or(Tokens::systemGray());
}

QImage ImageSourceView::appIcon(const QString& bundlePath) {
    // Each bundle is read once per modification of its Info.plist.
    static QHash<QString, std::pair<QDateTime, QImage>> cache;
    const QString infoPath = bundlePath + QStringLiteral("/Contents/Info.plist");
    const QFileInfo infoFile(infoPath);
    if (!infoFile.isFile())
        return {};
    const QDateTime stamp = infoFile.lastModified();
    const auto hit = cache.constFind(bundlePath);
    if (hit != cache.constEnd() && hit->first == stamp)
        return hit->second;

    QImage image;
    if (const auto info = BundleCatalog::infoDictionary(bundlePath)) {
        const ConfigValue* iconFile = info->find(QStringLiteral("CFBundleIconFile"));
        QString name = iconFile && iconFile->isString() ? iconFile->string() : QString();
        // A name from the bundle stays inside its Resources folder.
        if (!name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String("..") &&
            name != QLatin1String(".")) {
            if (QFileInfo(name).suffix().isEmpty())
                name += QStringLiteral(".icns");
            image = readImageFile(bundlePath + QStringLiteral("/Contents/Resources/") + name);
        }
    }
    cache.insert(bundlePath, {stamp, image});
    return image;
}

void ImageSourceView::setSource(const std::optional<ConfigValue>& source) {
    if (m_source == source && !m_text.isNull())
        return;
    m_source = source;
    refresh();
}

void ImageSourceView::setFallback(const std::optional<QString>& fallback) {
    m_fallback = fallback;
    refresh();
}

void ImageSourceView::refresh() {
    QString text = sourceText(m_source);
    if (text.isEmpty())
        text = m_fallback.value_or(QString());
    if (text == m_text && !m_text.isNull())
        return;
    m_text = text.isNull() ? QStringLiteral("") : text;
    m_kind = kindOf(m_text);
    m_image = QImage();
    if (m_kind == Kind::app)
        m_image = appIcon(m_text);
    else if (m_kind == Kind::file)
        m_image = readImageFile(m_text);
    if (m_kind == Kind::remote) {
        if (!m_remote) {
            m_remote = new RemoteImageView(m_network, m_side, m_side * 0.2, this);
            m_remote->setFailureSymbol(QStringLiteral("photo.badge.exclamationmark"));
            m_remote->move(0, 0);
        }
        m_remote->setAddress(m_text);
        m_remote->show();
    } else if (m_remote) {
        m_remote->hide();
    }
    update();
}

void ImageSourceView::paintEvent(QPaintEvent*) {
    if (m_kind == Kind::none || m_kind == Kind::remote)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const bool dark = Tokens::isDark(palette());
    const QRectF square(0, 0, width(), height());
    auto drawSymbol = [&](const QString& name, const QColor& color, qreal scale) {
        const int side = qMax(1, qRound(square.width() * scale));
        const QPixmap pixmap = Symbols::pixmap(name, side, color, devicePixelRatioF());
        p.drawPixmap(QPointF((width() - side) / 2.0, (height() - side) / 2.0), pixmap);
    };
    auto drawImage = [&](const QImage& image) {
        const QSizeF fitted = QSizeF(image.size()).scaled(square.size(), Qt::KeepAspectRatio);
        p.drawImage(QRectF(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted),
                    image);
    };
    switch (m_kind) {
    case Kind::symbol:
        drawSymbol(m_text.mid(7), Tokens::accent(dark), 0.8);
        break;
    case Kind::color: {
        QPainterPath tile;
        tile.addRoundedRect(square, square.width() * 0.22, square.width() * 0.22);
        p.fillPath(tile, tileColor(m_text));
        break;
    }
    case Kind::app:
        if (!m_image.isNull())
            drawImage(m_image);
        else
            drawSymbol(QStringLiteral("app"), Tokens::secondaryText(dark), 0.9);
        break;
    case Kind::file:
        if (!m_image.isNull())
            drawImage(m_image);
        else
            drawSymbol(QStringLiteral("photo"), Tokens::secondaryText(dark), 0.8);
        break;
    case Kind::builtIn:
        if (m_text == QLatin1String("name:AppIcon")) {
            AppResources::init();
            QSvgRenderer renderer(QStringLiteral(":/images/AppIcon.svg"));
            renderer.render(&p, square);
        } else {
            drawSymbol(symbolForBuiltIn(m_text), Tokens::accent(dark), 0.8);
        }
        break;
    case Kind::none:
    case Kind::remote:
        break;
    }
}

void ImageSourceView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        update();
}

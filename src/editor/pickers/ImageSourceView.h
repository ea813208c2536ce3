#pragma once

#include "model/ConfigValue.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

#include <optional>

class QNetworkAccessManager;
class RemoteImageView;

// Draws an image-source value in a square: the first non-empty text of the value
// (a string, a dictionary's "light" entry, then its "dark" entry), else the
// fallback. "symbol:" texts are drawn from the symbol table in the accent colour;
// http and https addresses are downloaded; "#" texts are a colour tile (grey when
// the colour does not resolve); ".app" paths show the bundle's own icon where the
// bundle is on disk, else a generic application glyph; other absolute paths show
// the image file; "name:AppIcon", "name:Checklist", "name:NSComputer" and
// "name:Computer" are built-in images. Anything else draws nothing.
//
// Local files are read only when they are regular files of a bounded size, and
// once per value, never on every paint.
class ImageSourceView : public QWidget {
    Q_OBJECT
public:
    ImageSourceView(QNetworkAccessManager* network, int side, QWidget* parent = nullptr);

    void setSource(const std::optional<ConfigValue>& source);
    void setFallback(const std::optional<QString>& fallback);
    const std::optional<QString>& fallback() const { return m_fallback; }

    // The text drawn now (empty when none).
    const QString& shownText() const { return m_text; }

    // What a text is drawn as.
    enum class Kind { none, symbol, remote, color, app, file, builtIn };
    static Kind kindOf(const QString& text);
    // The text a value draws, before the fallback.
    static QString sourceText(const std::optional<ConfigValue>& source);
    // The colour of a "#" text: hex, "##" named, or system grey.
    static QColor tileColor(const QString& text);
    // The icon of an application bundle from its Info.plist and .icns, or a null
    // image when it cannot be read.
    static QImage appIcon(const QString& bundlePath);

    static constexpr qint64 maxFileBytes = 20 * 1024 * 1024;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();

    QNetworkAccessManager* m_network;
    int m_side;
    std::optional<ConfigValue> m_source;
    std::optional<QString> m_fallback;
    QString m_text;
    Kind m_kind = Kind::none;
    QImage m_image; // app icons and files, read once per text
    RemoteImageView* m_remote = nullptr;
};

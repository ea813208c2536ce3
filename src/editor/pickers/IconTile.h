#pragma once

#include <QAbstractButton>

class ProgressSpinner;
class QNetworkAccessManager;
class RemoteImageView;

// One icon of a grid, a plain button: the image loaded from its address at 72 by 72
// points in a rounded clip, its name under it in 11 points on at most two lines, on
// the card background in a rounded rectangle of radius 9 with a 1-point card border.
// The image is fetched only once the tile is first revealed on screen, so a long
// grid does not start hundreds of downloads at once.
class IconTile : public QAbstractButton {
    Q_OBJECT
public:
    IconTile(QNetworkAccessManager* network, const QString& imageAddress, const QString& name,
             QWidget* parent = nullptr);

    // Shown when the image could not be loaded; empty leaves the spinner in place.
    void setFailureSymbol(const QString& symbol);
    // Starts fetching the image, once.
    void reveal();
    bool isRevealed() const { return m_revealed; }
    // A spinner over the whole tile while true.
    void setBusy(bool busy);
    bool isBusy() const;

    const QString& name() const { return m_name; }
    const QString& imageAddress() const { return m_address; }
    RemoteImageView* image() const { return m_image; }

    static constexpr int imageSide = 72;
    static constexpr int inset = 6;
    static constexpr int minimumWidth = 104;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return false; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QStringList nameLines(int width) const;

    QString m_address;
    QString m_name;
    bool m_revealed = false;
    RemoteImageView* m_image;
    ProgressSpinner* m_busy;
};

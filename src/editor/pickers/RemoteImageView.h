#pragma once

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

class ProgressSpinner;
class QNetworkAccessManager;
class QNetworkReply;

// An image downloaded from a web address and drawn scaled to fit a square, clipped
// to a rounded rectangle: a spinner until the image is there, the image once loaded,
// and on failure either a fallback symbol or (without one) the spinner left in place.
//
// Only http and https addresses are fetched, redirects only to http or https, with
// no credentials of any kind, a size cap and a time-out; the answer is decoded with
// the program's image decoder (which refuses oversized bitmaps). A reply that comes
// after the address changed, or after the view is gone, is dropped.
class RemoteImageView : public QWidget {
    Q_OBJECT
public:
    enum class Phase { empty, loading, loaded, failed };

    RemoteImageView(QNetworkAccessManager* network, int side, qreal cornerRadius, QWidget* parent = nullptr);
    ~RemoteImageView() override;

    // Starts loading when the address differs from the current one; an address that
    // is no http or https URL fails at once.
    void setAddress(const QString& address);
    const QString& address() const { return m_address; }
    // Shown when loading failed; empty keeps the spinner instead.
    void setFailureSymbol(const QString& symbol);

    Phase phase() const { return m_phase; }
    const QImage& image() const { return m_image; }

    static constexpr qint64 maxBytes = 16 * 1024 * 1024;
    static constexpr int timeoutMs = 30000; // without data
    static constexpr int maxRedirects = 5;
    // Whether an address may be fetched at all: http or https with a host.
    static bool isFetchable(const QString& address);

    QSize sizeHint() const override;

signals:
    void phaseChanged(RemoteImageView::Phase phase);

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    void setPhase(Phase phase);
    void finish(QNetworkReply* reply);
    void abortReply();

    QNetworkAccessManager* m_network;
    int m_side;
    qreal m_radius;
    QString m_address;
    QString m_failureSymbol;
    Phase m_phase = Phase::empty;
    QImage m_image;
    QPointer<QNetworkReply> m_reply;
    ProgressSpinner* m_spinner;
};

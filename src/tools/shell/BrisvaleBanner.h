#pragma once

#include <QWidget>

class QLabel;
class QVBoxLayout;

// The brand banner at the top of the gallery: the logo, "Tessellon", the maker
// line and the tagline on the brand gradient, and a trailing column with the
// caller's controls over a one-line caption. It looks the same in light and
// dark: white text, and the trailing controls in their dark look.
class BrisvaleBanner : public QWidget {
    Q_OBJECT
public:
    BrisvaleBanner(const QString& caption, QWidget* trailing, QWidget* parent = nullptr);

    void setCaption(const QString& caption);
    QString caption() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    void applyDarkLook();

    QLabel* m_caption;
};

#pragma once

#include <QString>
#include <QWidget>

// A bundled SVG image (":/images/…") drawn into a square of the given side.
class ImageView : public QWidget {
    Q_OBJECT
public:
    ImageView(const QString& resource, int size, QWidget* parent = nullptr);

    const QString& resource() const { return m_resource; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_resource;
};

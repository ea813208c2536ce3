#pragma once

#include <QWidget>

// A tool's symbol in a tinted rounded square of the given side.
class ToolIcon : public QWidget {
    Q_OBJECT
public:
    ToolIcon(const QString& symbol, int size, QWidget* parent = nullptr);

    QString symbol() const { return m_symbol; }
    QSize sizeHint() const override { return {m_size, m_size}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    QString m_symbol;
    int m_size;
};

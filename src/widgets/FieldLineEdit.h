#pragma once

#include <QLineEdit>

// A one-line text field in the editor's field chrome: the field font (or the
// monospaced one), 8 points of inset left and right and 6 above and below, on the
// card background in a rounded rectangle of radius 6, with a 1-point border in the
// separator colour, or in the error colour while the field is marked invalid.
// Marking it invalid changes only the border, never the size.
class FieldLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit FieldLineEdit(QWidget* parent = nullptr);
    FieldLineEdit(const QString& placeholder, bool mono, QWidget* parent = nullptr);

    bool isMono() const { return m_mono; }
    void setMono(bool mono);
    bool isInvalid() const { return m_invalid; }
    void setInvalid(bool invalid);

    // Replaces the text only when it differs, so refreshing a field from its stored
    // value while the user types keeps the cursor and selection.
    void setTextIfChanged(const QString& text);

    // The border colour now drawn (for tests).
    QColor borderColor() const;

    static constexpr int horizontalInset = 8;
    static constexpr int verticalInset = 6;
    static constexpr qreal cornerRadius = 6;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyLook();

    bool m_mono = false;
    bool m_invalid = false;
};

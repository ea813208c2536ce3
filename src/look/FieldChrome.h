#pragma once

#include <QColor>
#include <QLineEdit>

// The one-line text field of the editor: field font (monospaced when asked),
// no system bezel, 8 × 6 points of padding, a rounded control-background fill
// and a 1-point border in the separator colour, or in the error colour while
// the field is marked invalid. Switching the mark never changes the size.
//
// A field the user is not typing in shows the start of its text, as a label
// would (QLineEdit leaves the cursor, and so the view, at the end of a text it is
// given); the one being typed in keeps its cursor.
//
// Every text field of the fields and sidebars is one of these, so a rule about
// typed text (see FieldInput) reaches all of them.
class FieldChrome : public QLineEdit {
    Q_OBJECT
public:
    explicit FieldChrome(bool mono = false, QWidget* parent = nullptr);
    FieldChrome(const QString& placeholder, bool mono, QWidget* parent = nullptr);

    // Replaces the text only when it differs, so refreshing a field from its stored
    // value while the user types keeps the cursor and the selection; a stored value
    // that does change under the user's cursor keeps the cursor where it was.
    void setTextIfChanged(const QString& text);

    bool isMono() const { return m_mono; }
    void setMono(bool mono);
    bool isInvalid() const { return m_invalid; }
    void setInvalid(bool invalid);
    // The border colour now drawn (for tests and the gallery).
    QColor borderColor() const;
    // Whether the placeholder shows whole at the field's width; where it
    // doesn't, QLineEdit cuts it with "…".
    bool placeholderFits() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void applyLook();

    bool m_mono;
    bool m_invalid = false;
};

#pragma once

#include <QComboBox>

// The pop-up picker of the editor's forms. The wheel changes it only once the
// user has clicked or tabbed into it; over an unfocused picker the wheel
// scrolls the form around it, so scrolling through an editor never changes a
// value (a step's kind, which drops the kind's own keys) by passing over it.
//
// Its choice gives up its end with "…" where the picker is narrower than the
// text, so a long choice never holds the form wider than the sidebar; the whole
// choice is then its tooltip.
class PickerBox : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(QString shownText READ shownText)
public:
    explicit PickerBox(QWidget* parent = nullptr);

    // The text drawn in the box at its width now: the choice, cut with "…" when needed.
    QString shownText() const;

protected:
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showWholeChoiceAsTip();
    // The tooltip is ours (the whole of a cut choice), not one a caller gave.
    bool m_ownTip = false;
};

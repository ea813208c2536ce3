#pragma once

#include <QWidget>

class LookButton;
class QStackedLayout;
class QVBoxLayout;
class ToneLabel;

// The popover of a Jamf Pro look-up, anchored under the button that opened it: a
// header with the title and a reload button, then by the state of the list its
// failure text (error colour, wrapping), a spinner band at least 60 points high, or
// the loaded content the owner fills in. It closes when the user clicks elsewhere.
class LookupPopup : public QWidget {
    Q_OBJECT
public:
    LookupPopup(const QString& title, const QString& reloadName, int width, QWidget* parent = nullptr);

    enum class Body { failure, spinner, loaded };
    void showFailure(const QString& message);
    void showSpinner();
    void showLoaded();
    Body body() const;
    QString failureText() const;

    // Where the owner puts the loaded list (8 points between parts).
    QVBoxLayout* loadedColumn() const { return m_loaded; }
    // Above the body, for a search field.
    QVBoxLayout* topColumn() const { return m_top; }
    LookButton* reloadButton() const { return m_reload; }

    // Shows it just under `anchor`, inside the anchor's screen.
    void openUnder(QWidget* anchor);

signals:
    void reloadRequested();
    void closed();

protected:
    void paintEvent(QPaintEvent*) override;
    void hideEvent(QHideEvent* event) override;

private:
    LookButton* m_reload;
    QVBoxLayout* m_top;
    QStackedLayout* m_stack;
    ToneLabel* m_failure;
    QVBoxLayout* m_loaded;
};

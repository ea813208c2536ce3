#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

// The classic find bar of a plain-text editor: a strip along the editor's top
// edge with an incremental search field; while it shows, the text starts below
// it. Return finds the next match, Shift+Return the previous one, Escape closes
// the bar.
class XMLFindBar : public QWidget {
    Q_OBJECT
public:
    // The editor's find bar, made the first time it is asked for.
    static XMLFindBar* of(QPlainTextEdit* editor);
    // Opens the find bar of the largest text editor of the active window;
    // without an active window, an editor in it or its content, nothing happens.
    static void showLegacyFindBar();

    void present();
    QLineEdit* field() const { return m_field; }
    bool find(bool backwards = false);

signals:
    // The bar came up or went away.
    void presentedChanged(bool presented);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    explicit XMLFindBar(QPlainTextEdit* editor);
    void place();
    void reserveRoom(bool shown);

    QPlainTextEdit* m_editor;
    QLineEdit* m_field;
    QLabel* m_status;
};

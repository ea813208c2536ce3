#include "InspectorFindBar.h"

#include "look/AppPalette.h"
#include "look/Tokens.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QShowEvent>
#include <QTextDocument>

namespace {

// The margins of a scroll area's viewport are kept for its subclasses; the
// bar takes the top one for itself, so the text starts below it rather than
// under it. A member pointer named through a subclass may be used on any scroll
// area.
void setViewportTop(QAbstractScrollArea* area, int top) {
    struct Margins : QAbstractScrollArea {
        static void set(QAbstractScrollArea* target, int top) {
            const auto get = &Margins::viewportMargins;
            const auto set =
                static_cast<void (QAbstractScrollArea::*)(const QMargins&)>(&Margins::setViewportMargins);
            QMargins margins = (target->*get)();
            margins.setTop(top);
            (target->*set)(margins);
        }
    };
    Margins::set(area, top);
}

void walk(QWidget* view, QList<QPlainTextEdit*>& found) {
    if (auto* text = qobject_cast<QPlainTextEdit*>(view))
        found.append(text);
    for (QObject* child : view->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow())
            walk(w, found);
}

} // namespace

XMLFindBar::XMLFindBar(QPlainTextEdit* editor) : QWidget(editor), m_editor(editor) {
    setObjectName(QStringLiteral("findBar"));
    // The bar is dark on any editor; its field must not take the editor's text ground.
    setPalette(AppPalette::darkPanel());
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(8);
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("findBar.field"));
    m_field->setPlaceholderText(QStringLiteral("Find"));
    m_field->setClearButtonEnabled(true);
    m_status = new QLabel(this);
    m_status->setFont(Tokens::system(11));
    row->addWidget(m_field, 1);
    row->addWidget(m_status);
    m_field->installEventFilter(this);
    editor->installEventFilter(this);
    connect(m_field, &QLineEdit::textEdited, this, [this] {
        // Incremental: search again from where the current match starts.
        QTextCursor cursor = m_editor->textCursor();
        cursor.setPosition(cursor.selectionStart());
        m_editor->setTextCursor(cursor);
        find();
    });
    hide();
}

XMLFindBar* XMLFindBar::of(QPlainTextEdit* editor) {
    if (auto* existing = editor->findChild<XMLFindBar*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new XMLFindBar(editor);
}

void XMLFindBar::showLegacyFindBar() {
    QWidget* window = QApplication::activeWindow();
    if (!window)
        return;
    QList<QPlainTextEdit*> editors;
    walk(window, editors);
    QPlainTextEdit* largest = nullptr;
    qint64 largestArea = -1;
    for (QPlainTextEdit* e : editors) {
        const qint64 area = qint64(e->width()) * e->height();
        if (area > largestArea) { // the first of equal areas wins
            largest = e;
            largestArea = area;
        }
    }
    if (largest)
        of(largest)->present();
}

void XMLFindBar::present() {
    place();
    show();
    raise();
    m_field->setFocus(Qt::ShortcutFocusReason);
    m_field->selectAll();
}

bool XMLFindBar::find(bool backwards) {
    const QString needle = m_field->text();
    if (needle.isEmpty()) {
        m_status->clear();
        return false;
    }
    const QTextDocument::FindFlags flags =
        backwards ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    bool found = m_editor->find(needle, flags);
    if (!found) { // wrap around once
        QTextCursor cursor = m_editor->textCursor();
        cursor.movePosition(backwards ? QTextCursor::End : QTextCursor::Start);
        m_editor->setTextCursor(cursor);
        found = m_editor->find(needle, flags);
    }
    m_status->setText(found ? QString() : QStringLiteral("Not found"));
    return found;
}

bool XMLFindBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_editor && event->type() == QEvent::Resize)
        place();
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            find(key->modifiers() & Qt::ShiftModifier);
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            hide();
            m_editor->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void XMLFindBar::place() {
    // Over the editor's frame and its scroll bar too, as the text's heading.
    setGeometry(0, 0, m_editor->width(), sizeHint().height());
}

void XMLFindBar::reserveRoom(bool shown) {
    setViewportTop(m_editor, shown ? sizeHint().height() : 0);
}

void XMLFindBar::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    reserveRoom(true);
    emit presentedChanged(true);
}

void XMLFindBar::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!isHidden()) // its window went away, not the bar
        return;
    reserveRoom(false);
    emit presentedChanged(false);
}

void XMLFindBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Tokens::withOpacity(Tokens::xmlPanel(), 0.96));
    p.fillRect(QRect(0, height() - 1, width(), 1), Tokens::xmlDivider());
}

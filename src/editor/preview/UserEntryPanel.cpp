#include "UserEntryPanel.h"

#include "IconPainter.h"
#include "SceneText.h"
#include "UserEntryFields.h"
#include "ValidationBubble.h"

#include "look/Tokens.h"
#include "model/Scheduler.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPainter>

namespace {

const QColor labelInk(0x27, 0x27, 0x27);

// The mock-up's window is always in the light appearance.
QPalette lightPalette() {
    QPalette p;
    p.setColor(QPalette::Window, QColor(0xEC, 0xEC, 0xEC));
    p.setColor(QPalette::WindowText, QColor(0, 0, 0, 217));
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, QColor(0xF5, 0xF5, 0xF5));
    p.setColor(QPalette::Text, QColor(0, 0, 0, 217));
    p.setColor(QPalette::PlaceholderText, QColor(0, 0, 0, 66));
    p.setColor(QPalette::Button, QColor(0xF6, 0xF6, 0xF6));
    p.setColor(QPalette::ButtonText, QColor(0, 0, 0, 217));
    p.setColor(QPalette::Highlight, QColor(0x00, 0x7A, 0xFF));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Light, Qt::white);
    p.setColor(QPalette::Midlight, QColor(0xE0, 0xE0, 0xE0));
    p.setColor(QPalette::Mid, QColor(0xB8, 0xB8, 0xB8));
    p.setColor(QPalette::Dark, QColor(0x9A, 0x9A, 0x9A));
    p.setColor(QPalette::Shadow, QColor(0x70, 0x70, 0x70));
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(0, 0, 0, 64));
    return p;
}

int scaledPixels(qreal points, qreal scale) {
    return qMax(1, qRound(points * scale));
}

// The valid / invalid mark at a text field's trailing edge.
class StatusMark : public QWidget {
public:
    explicit StatusMark(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }
    void setValid(bool valid) {
        if (valid != m_valid) {
            m_valid = valid;
            update();
        }
    }
    bool valid() const { return m_valid; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        IconPainter::paintSymbol(p, QRectF(rect()),
                                 m_valid ? QStringLiteral("checkmark.seal.fill")
                                         : QStringLiteral("exclamationmark.triangle.fill"),
                                 m_valid ? QColor(0x34, 0xC7, 0x59) : QColor(0xFF, 0x3B, 0x30));
    }

private:
    bool m_valid = true;
};

} // namespace

// "Save": a bordered prominent button in the accent, drawn at the mock-up's scale.
class PanelButton : public QAbstractButton {
public:
    explicit PanelButton(QWidget* parent) : QAbstractButton(parent) {
        setText(QStringLiteral("Save"));
        setObjectName(QStringLiteral("userEntry.save"));
        setCursor(Qt::PointingHandCursor);
    }
    QColor tint;
    qreal scale = 1;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill = tint;
        if (!isEnabled())
            fill = QColor(0, 0, 0, 26);
        else if (isDown())
            fill = fill.darker(115);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        const qreal r = 6 * scale;
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), r, r);
        p.setPen(isEnabled() ? QColor(Qt::white) : QColor(0, 0, 0, 64));
        p.setFont(Tokens::system(scaledPixels(13, scale)));
        p.drawText(rect(), Qt::AlignCenter, text());
    }
};

UserEntryPanel::UserEntryPanel(const ConfigDict& userEntry, const QColor& accent, QWidget* parent)
    : QWidget(parent), m_userEntry(userEntry), m_accent(accent) {
    setObjectName(QStringLiteral("userEntry.panel"));
    setPalette(lightPalette());
    setAttribute(Qt::WA_TranslucentBackground);
    m_save = new PanelButton(this);
    m_save->tint = accent;
    connect(m_save, &QAbstractButton::clicked, this, [this] { emit saved(m_values); });
    m_bubble = new ValidationBubble(parent ? parent : this);
    m_bubble->setObjectName(QStringLiteral("userEntry.bubble"));
    m_bubble->hide();
    connect(this, &QObject::destroyed, m_bubble,
            [bubble = QPointer<ValidationBubble>(m_bubble)] { delete bubble; });
    syncRows();
}

void UserEntryPanel::setUserEntry(const ConfigDict& userEntry) {
    if (userEntry == m_userEntry)
        return;
    m_userEntry = userEntry;
    syncRows();
}

void UserEntryPanel::setAccent(const QColor& accent) {
    m_accent = accent;
    m_save->tint = accent;
    m_save->update();
}

void UserEntryPanel::setScale(qreal scale) {
    if (qFuzzyCompare(scale, m_scale))
        return;
    m_scale = scale;
    applyGeometry();
}

bool UserEntryPanel::largeControls() const {
    return UserEntryFields::configured(m_userEntry).size() < 6;
}

// Keeps one control per row: a row that stays (and keeps its kind) keeps its
// widget, so its text, cursor and focus survive every edit of the configuration.
void UserEntryPanel::syncRows() {
    const QList<UserEntryFields::Row> rows = UserEntryFields::configured(m_userEntry);
    QSet<QString> keep;
    for (const UserEntryFields::Row& row : rows) {
        keep.insert(row.key);
        const QStringList options = UserEntryFields::options(row.spec);
        RowWidgets& w = m_rows[row.key];
        const QString name = QStringLiteral("userEntry.") + row.key;
        if (!options.isEmpty()) {
            if (w.field) {
                delete w.field;
                delete w.mark;
                w.mark = nullptr;
            }
            if (!w.menu) {
                w.menu = new QComboBox(this);
                w.menu->setObjectName(name);
                w.menu->show();
                const QString key = row.key;
                connect(w.menu, &QComboBox::currentTextChanged, this, [this, key](const QString& text) {
                    if (!m_rows.value(key).menu || m_rows.value(key).menu->property("syncing").toBool())
                        return;
                    m_values.insert(key, text);
                    refreshStates();
                });
            }
            w.menu->setProperty("syncing", true);
            if (QStringList current; [&] {
                    for (int i = 0; i < w.menu->count(); ++i)
                        current.append(w.menu->itemText(i));
                    return current != options;
                }()) {
                w.menu->clear();
                w.menu->addItems(options);
            }
            const int index = options.indexOf(valueOf(row.key));
            w.menu->setCurrentIndex(index);
            w.menu->setProperty("syncing", false);
        } else {
            delete w.menu;
            if (!w.field) {
                w.field = new QLineEdit(this);
                w.field->setObjectName(name);
                w.field->installEventFilter(this);
                w.field->show();
                w.mark = new StatusMark(w.field);
                w.mark->show();
                const QString key = row.key;
                connect(w.field, &QLineEdit::textEdited, this, [this, key](const QString& text) {
                    m_values.insert(key, text);
                    refreshStates();
                });
                if (m_values.contains(key))
                    w.field->setText(m_values.value(key));
            }
            w.field->setPlaceholderText(UserEntryFields::placeholder(row.spec));
        }
    }
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        if (keep.contains(it.key())) {
            ++it;
            continue;
        }
        delete it->field;
        delete it->menu;
        if (m_focused == it.key())
            m_focused.clear();
        it = m_rows.erase(it);
    }
    applyGeometry();
    refreshStates();
}

UserEntryPanel::Geometry UserEntryPanel::layout() const {
    Geometry g;
    const QList<UserEntryFields::Row> rows = UserEntryFields::configured(m_userEntry);
    const bool large = rows.size() < 6;
    const qreal spacing = large ? 22 : 10, rowSpacing = large ? 12 : 6;
    const qreal controlHeight = large ? 28 : 22;
    const QFont labelFont = Tokens::system(15);
    const qreal labelHeight = SceneText::lineHeight(labelFont);
    qreal y = 0;
    const ConfigValue* ids = m_userEntry.find(QStringLiteral("showForUserIDs"));
    if (ids && !ids->stringList().isEmpty()) {
        g.shownForHeight = SceneText::lineHeight(Tokens::system(11));
        y += g.shownForHeight + spacing;
    }
    const qreal rowHeight = qMax(controlHeight, labelHeight);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i > 0)
            y += rowSpacing;
        g.labels.append(QRectF(0, y + (rowHeight - labelHeight) / 2, 120, labelHeight));
        g.controls.append(QRectF(136, y + (rowHeight - controlHeight) / 2, width - 136, controlHeight));
        y += rowHeight;
    }
    if (!rows.isEmpty())
        y += spacing;
    const qreal saveWidth = SceneText::idealWidth(QStringLiteral("Save"), Tokens::system(13)) + 24;
    g.save = QRectF(width / 2 - saveWidth / 2, y, saveWidth, 28);
    g.height = y + 28;
    return g;
}

qreal UserEntryPanel::naturalHeight() const {
    return layout().height;
}

void UserEntryPanel::applyGeometry() {
    const Geometry g = layout();
    const qreal s = m_scale;
    auto scaled = [s](const QRectF& r) {
        return QRect(qRound(r.left() * s), qRound(r.top() * s), qMax(1, qRound(r.width() * s)),
                     qMax(1, qRound(r.height() * s)));
    };
    resize(qCeil(width * s), qCeil(g.height * s));
    const QList<UserEntryFields::Row> rows = UserEntryFields::configured(m_userEntry);
    const bool large = rows.size() < 6;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const RowWidgets& w = m_rows.value(rows[i].key);
        QFont f = Tokens::system(scaledPixels(large ? 13 : 11, s));
        if (w.field) {
            w.field->setFont(f);
            w.field->setGeometry(scaled(g.controls[i]));
            const int markSize = scaledPixels(12, s);
            const int pad = scaledPixels(7, s);
            w.field->setTextMargins(0, 0, markSize + pad, 0);
            w.mark->setGeometry(w.field->width() - pad - markSize, (w.field->height() - markSize) / 2,
                                markSize, markSize);
        } else if (w.menu) {
            w.menu->setFont(f);
            QRectF r = g.controls[i];
            const qreal natural = w.menu->sizeHint().width() / qMax(0.05, s);
            r.setWidth(qMin(r.width(), natural));
            w.menu->setGeometry(scaled(r));
        }
    }
    m_save->scale = s;
    m_save->setGeometry(scaled(g.save));
    m_bubble->setScale(s);
    update();
    refreshStates();
}

void UserEntryPanel::refreshStates() {
    const QList<UserEntryFields::Row> rows = UserEntryFields::configured(m_userEntry);
    bool all = true;
    const UserEntryFields::Row* bubbleRow = nullptr;
    for (const UserEntryFields::Row& row : rows) {
        const bool valid = UserEntryFields::isValid(valueOf(row.key), row.spec);
        all = all && valid;
        const RowWidgets& w = m_rows.value(row.key);
        if (w.mark)
            static_cast<StatusMark*>(w.mark)->setValid(valid);
        if (w.field && !valid && m_focused == row.key &&
            !UserEntryFields::validationMessage(row.spec).isEmpty())
            bubbleRow = &row;
    }
    m_save->setEnabled(all);
    if (!bubbleRow || !m_rows.value(bubbleRow->key).field) {
        m_bubble->hide();
        return;
    }
    QLineEdit* field = m_rows.value(bubbleRow->key).field;
    m_bubble->setText(UserEntryFields::validationMessage(bubbleRow->spec));
    const QSizeF natural = m_bubble->naturalSize();
    const qreal s = m_scale;
    // The bubble's card sits at the field's top-trailing corner, 12 right and 46 up.
    const QPoint corner = field->mapTo(m_bubble->parentWidget(), QPoint(field->width(), 0));
    const qreal cardWidth = natural.width() - 2 * ValidationBubble::margin;
    const QPointF topLeft(corner.x() + (12 - cardWidth - ValidationBubble::margin) * s,
                          corner.y() + (-46 - ValidationBubble::margin) * s);
    m_bubble->setGeometry(
        QRect(topLeft.toPoint(), QSize(qCeil(natural.width() * s), qCeil(natural.height() * s))));
    m_bubble->show();
    m_bubble->raise();
}

void UserEntryPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(m_scale, m_scale);
    const Geometry g = layout();
    const ConfigValue* ids = m_userEntry.find(QStringLiteral("showForUserIDs"));
    if (g.shownForHeight > 0 && ids) {
        SceneText::draw(p,
                        StyledText::plain(QStringLiteral("Shown only for: ") +
                                          ids->stringList().join(QStringLiteral(", "))),
                        Tokens::system(11), Tokens::secondaryText(false), {},
                        QRectF(0, 0, width, g.shownForHeight), Qt::AlignHCenter, 1);
    }
    const QList<UserEntryFields::Row> rows = UserEntryFields::configured(m_userEntry);
    for (qsizetype i = 0; i < rows.size() && i < g.labels.size(); ++i)
        SceneText::draw(p, StyledText::plain(UserEntryFields::label(rows[i])), Tokens::system(15), labelInk,
                        {}, g.labels[i], Qt::AlignLeft, 1);
}

void UserEntryPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_appeared)
        return;
    m_appeared = true;
    for (const UserEntryFields::Row& row : UserEntryFields::configured(m_userEntry)) {
        if (m_values.contains(row.key))
            continue;
        const QString initial = UserEntryFields::initialValue(row.spec);
        m_values.insert(row.key, initial);
        const RowWidgets& w = m_rows.value(row.key);
        if (w.field)
            w.field->setText(initial);
        if (w.menu) {
            w.menu->setProperty("syncing", true);
            w.menu->setCurrentIndex(w.menu->findText(initial));
            w.menu->setProperty("syncing", false);
        }
    }
    refreshStates();
    Scheduler::after(focusDelay, this, [this] { focusFirstField(); });
}

void UserEntryPanel::focusFirstField() {
    QLineEdit* first = nullptr;
    QLineEdit* firstInvalid = nullptr;
    for (const UserEntryFields::Row& row : UserEntryFields::configured(m_userEntry)) {
        QLineEdit* field = m_rows.value(row.key).field;
        if (!field)
            continue;
        if (!first)
            first = field;
        if (!firstInvalid && !UserEntryFields::isValid(valueOf(row.key), row.spec))
            firstInvalid = field;
    }
    QLineEdit* target = firstInvalid ? firstInvalid : first;
    if (!target) {
        m_focused.clear();
        refreshStates();
        return;
    }
    target->setFocus(Qt::OtherFocusReason);
    m_focused = target->objectName().mid(QStringLiteral("userEntry.").size());
    refreshStates();
}

bool UserEntryPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        auto* field = qobject_cast<QLineEdit*>(watched);
        if (field) {
            const QString key = field->objectName().mid(QStringLiteral("userEntry.").size());
            if (event->type() == QEvent::FocusIn)
                m_focused = key;
            else if (m_focused == key)
                m_focused.clear();
            refreshStates();
        }
    }
    return QWidget::eventFilter(watched, event);
}

#include "StringListEditor.h"

#include "FieldInput.h"
#include "IndexBadge.h"
#include "SmallGlyphButton.h"
#include "look/DashedAddButton.h"
#include "look/FieldChrome.h"
#include "look/FieldHeader.h"
#include "look/HelpText.h"

#include "look/Symbols.h"
#include "look/Tokens.h"
#include "model/Uuid.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The drag handle: offers "<token>:<row>" as plain text.
class DragHandle : public QWidget {
public:
    DragHandle(QWidget* parent, std::function<QString()> payload, std::function<QString()> preview)
        : QWidget(parent), m_payload(std::move(payload)), m_preview(std::move(preview)) {
        setFixedSize(14, 18);
        setCursor(Qt::OpenHandCursor);
        setToolTip(QStringLiteral("Drag to reorder"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QPixmap glyph =
            Symbols::pixmap(QStringLiteral("line.3.horizontal"), 10,
                            Tokens::tertiaryText(Tokens::isDark(palette())), devicePixelRatioF());
        p.drawPixmap(QRectF(2, 4, 10, 10), glyph, glyph.rect());
    }
    void mousePressEvent(QMouseEvent* event) override { m_pressAt = event->position().toPoint(); }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (!(event->buttons() & Qt::LeftButton) ||
            (event->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance())
            return;
        auto* drag = new QDrag(this);
        auto* mime = new QMimeData;
        mime->setText(m_payload());
        drag->setMimeData(mime);
        drag->setPixmap(previewPixmap());
        drag->exec(Qt::MoveAction);
    }

private:
    QPixmap previewPixmap() const {
        const QString text = m_preview();
        const QFont font = Tokens::mono();
        const QFontMetrics m(font);
        QPixmap pixmap(m.horizontalAdvance(text) + 12, m.height() + 12);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        const bool dark = Tokens::isDark(palette());
        p.setPen(Qt::NoPen);
        p.setBrush(Tokens::cardBackground(dark));
        p.drawRoundedRect(QRectF(pixmap.rect()), 6, 6);
        p.setPen(Tokens::ink(dark));
        p.setFont(font);
        p.drawText(pixmap.rect(), Qt::AlignCenter, text);
        return pixmap;
    }

    std::function<QString()> m_payload;
    std::function<QString()> m_preview;
    QPoint m_pressAt;
};

} // namespace

// One row of the list, kept while the list keeps at least that many items.
class StringListEditor::Row : public QWidget {
public:
    Row(StringListEditor* owner, int index) : QWidget(owner), m_owner(owner), m_index(index) {
        setAcceptDrops(true);
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(6, 4, 6, 4);
        line->setSpacing(6);
        const Options& o = owner->m_options;
        if (o.draggable) {
            m_handle = new DragHandle(
                this, [this] { return m_owner->m_token + QLatin1Char(':') + QString::number(m_index); },
                [this] {
                    const QString text = field->text();
                    return text.isEmpty() ? QStringLiteral("Item ") + QString::number(m_index + 1) : text;
                });
            line->addWidget(m_handle);
        }
        badge = new IndexBadge(this);
        line->addWidget(badge);
        defaultMark = new QLabel(QStringLiteral("default"), this);
        defaultMark->setFont(Tokens::system(9, QFont::DemiBold));
        QPalette p = defaultMark->palette();
        p.setColor(QPalette::WindowText, Tokens::success());
        defaultMark->setPalette(p);
        line->addWidget(defaultMark);
        field = new FieldChrome(o.mono, this);
        field->setPlaceholderText(o.placeholder);
        line->addWidget(field, 1);
        if (o.reorderable) {
            up = new SmallGlyphButton(QStringLiteral("arrowtriangle.up.fill"), QStringLiteral("Move up"),
                                      this);
            down = new SmallGlyphButton(QStringLiteral("arrowtriangle.down.fill"),
                                        QStringLiteral("Move down"), this);
            line->addWidget(up);
            line->addWidget(down);
            connect(up, &QPushButton::clicked, this, [this] { m_owner->swapWithNext(m_index - 1); });
            connect(down, &QPushButton::clicked, this, [this] { m_owner->swapWithNext(m_index); });
        }
        remove = new SmallGlyphButton(QStringLiteral("xmark"), QStringLiteral("Remove"), this);
        line->addWidget(remove);
        connect(remove, &QPushButton::clicked, this, [this] { m_owner->removeAt(m_index); });
        connect(field, &QLineEdit::textEdited, this, [this](const QString& text) {
            if (FieldInput::admit(field,
                                  m_owner->m_value.keyPath() + QLatin1Char('[') + QString::number(m_index) +
                                      QLatin1Char(']'),
                                  text))
                m_owner->replaceAt(m_index, text);
        });
        setIndex(index);
    }

    void setIndex(int index) {
        m_index = index;
        const QString prefix = QStringLiteral("list.") + m_owner->m_title;
        setObjectName(prefix + QStringLiteral(".row.") + QString::number(index));
        field->setObjectName(prefix + QLatin1Char('.') + QString::number(index));
        if (m_handle)
            m_handle->setObjectName(prefix + QStringLiteral(".handle.") + QString::number(index));
    }

    int index() const { return m_index; }

    IndexBadge* badge = nullptr;
    QLabel* defaultMark = nullptr;
    FieldChrome* field = nullptr;
    SmallGlyphButton* up = nullptr;
    SmallGlyphButton* down = nullptr;
    SmallGlyphButton* remove = nullptr;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool dark = Tokens::isDark(palette());
        const bool target = m_owner->m_dropTarget == m_index;
        const qreal w = target ? 2 : 1;
        p.setPen(QPen(target ? Tokens::accent(dark) : Tokens::cardBorder(dark), w));
        p.setBrush(Tokens::panelBackground(dark));
        p.drawRoundedRect(QRectF(rect()).adjusted(w / 2, w / 2, -w / 2, -w / 2), 6, 6);
    }
    void dragEnterEvent(QDragEnterEvent* event) override {
        if (!event->mimeData()->hasText())
            return;
        m_owner->setDropTarget(m_index);
        event->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent* event) override {
        if (event->mimeData()->hasText())
            event->acceptProposedAction();
    }
    void dragLeaveEvent(QDragLeaveEvent*) override {
        if (m_owner->m_dropTarget == m_index)
            m_owner->setDropTarget(std::nullopt);
    }
    void dropEvent(QDropEvent* event) override {
        m_owner->setDropTarget(std::nullopt);
        if (m_owner->drop(event->mimeData()->text(), m_index))
            event->acceptProposedAction();
        else
            event->ignore();
    }

private:
    StringListEditor* m_owner;
    int m_index;
    DragHandle* m_handle = nullptr;
};

StringListEditor::StringListEditor(const QString& title, ValueBinding value, Options options, QWidget* parent)
    : QWidget(parent), m_title(title), m_value(std::move(value)), m_options(std::move(options)),
      m_token(Uuid::make()), m_header(new FieldHeader(title, m_options.note, this)),
      m_rowsLayout(new QVBoxLayout), m_add(new DashedAddButton(m_options.addLabel, this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(m_header);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(4);
    column->addLayout(m_rowsLayout);
    column->addWidget(m_add, 0, Qt::AlignLeft);
    if (m_options.help)
        column->addWidget(new HelpText(*m_options.help, this));
    connect(m_add, &QPushButton::clicked, this, [this] {
        QStringList list = items();
        list.append(QString());
        write(list);
        // What is typed right after the click belongs in the new row.
        if (m_rows.size() == list.size()) {
            Row* added = m_rows.last();
            added->show(); // the layout would show it only on the next turn of the event loop
            added->field->setFocus(Qt::OtherFocusReason);
        }
    });
    m_value.observe(this, [this] { refresh(); });
    refresh();
}

void StringListEditor::setNote(const std::optional<QString>& note) {
    m_header->setNote(note);
}

QStringList StringListEditor::items() const {
    const std::optional<ConfigValue> value = m_value.get();
    return value ? value->stringList() : QStringList();
}

void StringListEditor::write(const QStringList& list) {
    m_value.set(list.isEmpty() ? std::nullopt : std::optional<ConfigValue>(ConfigValue::strings(list)));
}

void StringListEditor::replaceAt(int index, const QString& text) {
    QStringList list = items();
    if (index >= 0 && index < list.size())
        list[index] = text;
    write(list);
}

void StringListEditor::removeAt(int index) {
    QStringList list = items();
    if (index < 0 || index >= list.size())
        return;
    list.removeAt(index);
    write(list);
}

void StringListEditor::swapWithNext(int index) {
    QStringList list = items();
    if (index < 0 || index + 1 >= list.size())
        return;
    list.swapItemsAt(index, index + 1);
    write(list);
}

QStringList StringListEditor::moved(const QStringList& list, int from, int to) {
    if (from == to || from < 0 || to < 0 || from >= list.size() || to >= list.size())
        return list;
    QStringList out = list;
    const QString item = out.takeAt(from);
    out.insert(to, item);
    return out;
}

std::optional<int> StringListEditor::dragSource(const QString& dropped) const {
    const QString prefix = m_token + QLatin1Char(':');
    if (!dropped.startsWith(prefix))
        return std::nullopt;
    const QString rest = dropped.mid(prefix.size());
    bool ok = false;
    const int from = rest.toInt(&ok, 10);
    return ok && !rest.isEmpty() ? std::optional<int>(from) : std::nullopt;
}

bool StringListEditor::drop(const QString& dropped, int to) {
    if (!m_options.draggable)
        return false;
    const std::optional<int> from = dragSource(dropped);
    if (!from)
        return false;
    write(moved(items(), *from, to));
    return true;
}

void StringListEditor::setDropTarget(std::optional<int> row) {
    if (m_dropTarget == row)
        return;
    m_dropTarget = row;
    for (Row* r : m_rows)
        r->update();
}

void StringListEditor::refresh() {
    const QStringList list = items();
    while (m_rows.size() > list.size())
        delete m_rows.takeLast();
    while (m_rows.size() < list.size()) {
        auto* row = new Row(this, int(m_rows.size()));
        m_rowsLayout->addWidget(row);
        m_rows.append(row);
    }
    for (int i = 0; i < list.size(); ++i) {
        Row* row = m_rows.at(i);
        if (row->field->text() != list.at(i))
            row->field->setText(list.at(i));
        const bool isDefault = m_options.firstIsDefault && i == 0;
        row->badge->set(i + 1, isDefault);
        row->defaultMark->setVisible(isDefault);
        if (row->up) {
            row->up->setEnabled(i > 0);
            row->down->setEnabled(i + 1 < list.size());
        }
    }
}

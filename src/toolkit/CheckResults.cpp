#include "toolkit/CheckResults.h"

#include "look/Divider.h"
#include "look/StatusBadge.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// A finding on one line in its state's tint; a long one is cut in the middle and
// shown whole on hover.
class ValueBadge : public QWidget {
public:
    ValueBadge(const QString& value, const QColor& tint) : m_value(value), m_tint(tint) {
        setObjectName(QStringLiteral("checks.value"));
        setToolTip(value);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override {
        const QFontMetrics fm(m_font);
        // Two points more than the text: advances are rounded, the drawn text is not.
        return {fm.horizontalAdvance(oneLine()) + 16, fm.height() + 6};
    }
    // A short finding is never cut; a long one gives way down to a readable width.
    QSize minimumSizeHint() const override {
        const QFontMetrics fm(m_font);
        return {std::min(sizeHint().width(), 240), fm.height() + 6};
    }
    QString value() const { return m_value; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        StatusBadge::paint(p, QRectF(rect()), m_tint);
        p.setPen(m_tint);
        p.setFont(m_font);
        const QRect text = rect().adjusted(7, 3, -7, -3);
        p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetrics(m_font).elidedText(oneLine(), Qt::ElideMiddle, text.width()));
    }

private:
    QString oneLine() const {
        QString line = m_value;
        return line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    QString m_value;
    QColor m_tint;
    // Its own font, so what is measured is what is drawn whatever the parents set.
    QFont m_font = Tokens::rowSubtitle();
};

} // namespace

QColor CheckResults::tint(const std::optional<bool>& ok) {
    if (!ok)
        return Tokens::info();
    return *ok ? Tokens::success() : Tokens::error();
}

CheckResults::CheckResults(const QList<CheckRow>& rows, QWidget* parent)
    : Card(QStringLiteral("Results"), nullptr, parent) {
    setObjectName(QStringLiteral("checks.results"));
    setRows(rows);
}

void CheckResults::setRows(const QList<CheckRow>& rows) {
    m_rows = rows;
    delete m_lines;
    m_lines = new QWidget;
    auto* column = new QVBoxLayout(m_lines);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const CheckRow& row : rows) {
        auto* line = new QWidget;
        line->setObjectName(QStringLiteral("checks.row"));
        auto* layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 7, 0, 7);
        auto* label = new ToneLabel(row.label, Tokens::rowTitle(), ToneLabel::primary());
        label->setObjectName(QStringLiteral("checks.label"));
        label->setTextFormat(Qt::PlainText);
        layout->addWidget(label);
        layout->addSpacing(12);
        layout->addStretch(1);
        layout->addWidget(new ValueBadge(row.value, tint(row.ok)));
        column->addWidget(line);
        auto* divider = new Divider;
        column->addWidget(divider);
    }
    addContent(m_lines);
}

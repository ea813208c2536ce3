#pragma once

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWidget>

// What of the content of `area` does not fit the width its viewport gives it,
// one line each: a content whose minimum is wider than the viewport, a widget
// reaching past the viewport's sides or out of its parent's box (where nothing
// scrolls to it), a widget squeezed below its own minimum width, a one-line
// label or a pop-up whose text is wider than its room with no "…". Empty when
// everything fits.
inline QStringList widthFaults(const QScrollArea* area) {
    QStringList out;
    const QWidget* viewport = area->viewport();
    const QWidget* content = area->widget();
    if (!content)
        return out;
    const auto name = [](const QWidget* w) {
        QString n = w->objectName();
        if (n.isEmpty())
            n = QString::fromLatin1(w->metaObject()->className());
        if (const auto* label = qobject_cast<const QLabel*>(w))
            n += QStringLiteral(" \"") + label->text() + QLatin1Char('"');
        else if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            n += QStringLiteral(" \"") + button->text() + QLatin1Char('"');
        return n;
    };
    const int room = viewport->width();
    if (content->minimumSizeHint().width() > room)
        out << QStringLiteral("content needs %1 of %2").arg(content->minimumSizeHint().width()).arg(room);
    if (content->width() > room)
        out << QStringLiteral("content is %1 wide in %2").arg(content->width()).arg(room);
    // Inner parts of a compound control are its own business.
    const auto insideCompound = [content](const QWidget* w) {
        for (const QWidget* up = w->parentWidget(); up && up != content; up = up->parentWidget())
            if (qobject_cast<const QComboBox*>(up) || qobject_cast<const QAbstractSpinBox*>(up) ||
                qobject_cast<const QAbstractScrollArea*>(up))
                return true;
        return false;
    };
    // The width below which a layout squeezes the widget, as Qt's layouts reckon it.
    const auto minimumWidth = [](const QWidget* w) {
        if (w->minimumWidth() > 0)
            return w->minimumWidth();
        const QSizePolicy::Policy policy = w->sizePolicy().horizontalPolicy();
        if (policy == QSizePolicy::Ignored)
            return 0;
        return (policy & QSizePolicy::ShrinkFlag) ? w->minimumSizeHint().width() : w->sizeHint().width();
    };
    // Only the outermost widget of a fault is named: what lies inside it shares it.
    QList<const QWidget*> outside, squeezed;
    const auto under = [](const QWidget* w, const QList<const QWidget*>& reported) {
        for (const QWidget* up = w->parentWidget(); up; up = up->parentWidget())
            if (reported.contains(up))
                return true;
        return false;
    };
    for (const QWidget* w : content->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(area) || w->isWindow() || insideCompound(w))
            continue;
        const QRect at(w->mapTo(viewport, QPoint(0, 0)), w->size());
        const QWidget* parent = w->parentWidget();
        if ((at.left() < 0 || at.right() >= room) && !under(w, outside)) {
            outside << w;
            out << QStringLiteral("%1 spans x %2 to %3 of %4")
                       .arg(name(w))
                       .arg(at.left())
                       .arg(at.right())
                       .arg(room);
        } else if (parent && parent != content && !parent->rect().contains(w->geometry()) &&
                   !under(w, outside)) {
            outside << w;
            out << QStringLiteral("%1 lies out of its box (%2, %3 %4×%5 in %6×%7)")
                       .arg(name(w))
                       .arg(w->x())
                       .arg(w->y())
                       .arg(w->width())
                       .arg(w->height())
                       .arg(parent->width())
                       .arg(parent->height());
        }
        if (minimumWidth(w) > w->width() && !under(w, squeezed)) {
            squeezed << w;
            out << QStringLiteral("%1 is %2 wide, under its minimum %3")
                       .arg(name(w))
                       .arg(w->width())
                       .arg(minimumWidth(w));
        }
        if (const auto* label = qobject_cast<const QLabel*>(w)) {
            if (!label->wordWrap() && !label->text().isEmpty() && !label->text().contains(QChar(0x2026)) &&
                label->textFormat() == Qt::PlainText &&
                label->fontMetrics().horizontalAdvance(label->text()) > label->contentsRect().width())
                out << QStringLiteral("%1 is cut at %2").arg(name(w)).arg(label->contentsRect().width());
        }
        if (const auto* box = qobject_cast<const QComboBox*>(w)) {
            QStyleOptionComboBox opt;
            opt.initFrom(box);
            opt.editable = box->isEditable();
            const QRect field =
                box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, box);
            const QString shown = box->property("shownText").isValid() ? box->property("shownText").toString()
                                                                       : box->currentText();
            if (!shown.contains(QChar(0x2026)) &&
                box->fontMetrics().horizontalAdvance(shown) > field.width() - 2)
                out << QStringLiteral("%1 \"%2\" is cut at %3").arg(name(w), shown).arg(field.width());
        }
    }
    return out;
}

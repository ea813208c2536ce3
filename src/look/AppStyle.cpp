#include "look/AppStyle.h"

#include "look/Tokens.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

#include <functional>
#include <optional>

namespace {

// An icon made by `make` the first time anything about it is asked, then
// answering as that icon does.
class DeferredIconEngine : public QIconEngine {
public:
    explicit DeferredIconEngine(std::function<QIcon()> make) : m_make(std::move(make)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    // The engine's pixmap is of exactly that many device pixels: asked at a ratio of 1.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return icon().pixmap(size / scale, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    QString iconName() override { return icon().name(); }
    bool isNull() override { return icon().isNull(); }
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

private:
    const QIcon& icon() {
        if (m_make) {
            m_icon = m_make();
            m_make = nullptr;
        }
        return m_icon;
    }

    std::function<QIcon()> m_make;
    QIcon m_icon;
};

} // namespace

AppStyle::AppStyle(QStyle* base) : QProxyStyle(base) {}

AppStyle* AppStyle::following(const QStyle* current) {
    if (!current || current->name().isEmpty())
        return nullptr;
    QStyle* again = QStyleFactory::create(current->name());
    return again ? new AppStyle(again) : nullptr;
}

void AppStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    if (element != PE_IndicatorCheckBox || !option || !Tokens::isDark(option->palette))
        return;
    // The keyboard's focus keeps the style's highlighted edge.
    if ((option->state & State_HasFocus) && (option->state & State_KeyboardFocusChange))
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    // A disabled box stays in sight but steps back, as its title does.
    const QColor edge = Tokens::darkControlEdge();
    painter->setPen(QPen((option->state & State_Enabled) ? edge : Tokens::withOpacity(edge, 0.5), 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

QIcon AppStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                             const QWidget* widget) const {
    // A toolbar asks with a plain option made from its extension button.
    if ((option && option->type != QStyleOption::SO_Default) ||
        (standardIcon != SP_ToolBarHorizontalExtensionButton &&
         standardIcon != SP_ToolBarVerticalExtensionButton))
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    // Either may be gone by the first use: the widget only tells the layout direction,
    // and without this style the application's current one makes the icon. The option
    // is kept as given, less the object it was made from.
    QPointer<QWidget> from(const_cast<QWidget*>(widget));
    QPointer<QStyle> style(const_cast<QStyle*>(baseStyle()));
    std::optional<QStyleOption> kept;
    if (option) {
        kept = *option;
        kept->styleObject = nullptr;
    }
    return QIcon(new DeferredIconEngine([standardIcon, from, style, kept] {
        const QStyle* maker = style ? style.data() : QApplication::style();
        return maker->standardIcon(standardIcon, kept ? &*kept : nullptr, from.data());
    }));
}

#include "DebugToolMenu.h"

#include "DebugMenuLook.h"
#include "editor/core/DebugRunner.h"

#include "look/Symbols.h"
#include "look/Tokens.h"
#include "platform/StandIn.h"

#include <QCursor>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>

DebugToolMenu::DebugToolMenu(const QString& objectName, ProjectModel& model, DebugRunner& runner, Texts texts,
                             QWidget* parent)
    : QToolButton(parent), m_model(model), m_tool(runner), m_texts(std::move(texts)) {
    setObjectName(objectName);
    DebugMenuLook::setUp(this);
}

void DebugToolMenu::addAutoReload(const QString& objectName) {
    m_autoReload = DebugMenuLook::addAutoReload(menu(), objectName, m_tool.status(),
                                                [this] { m_tool.scheduleReload(&m_model); });
}

void DebugToolMenu::addQuit(const QString& text, const QString& objectName) {
    m_quit = menu()->addAction(text);
    m_quit->setObjectName(objectName);
    connect(m_quit, &QAction::triggered, this, [this] { m_tool.quit(); });
}

void DebugToolMenu::addInstalled(const QString& objectName, const QString& downloadURL,
                                 const QString& caption) {
    menu()->addSeparator();
    m_installed = menu()->addAction(QString());
    m_installed->setObjectName(objectName);
    connect(m_installed, &QAction::triggered, this, [downloadURL] { StandIn::open(QUrl(downloadURL)); });
    DebugMenuLook::addCaption(menu(), caption);
}

void DebugToolMenu::follow() {
    connect(menu(), &QMenu::aboutToShow, this, &DebugToolMenu::refresh);
    connect(&m_tool.status(), &DebugRunStatus::lastMessageChanged, this, &DebugToolMenu::refresh);
    connect(&m_tool.status(), &DebugRunStatus::autoReloadChanged, this, &DebugToolMenu::refresh);
    refresh();
}

QCoro::Task<> DebugToolMenu::reportFailure(QCoro::Task<> run) {
    QPointer<DebugToolMenu> self(this);
    co_await std::move(run);
    if (!self || !m_tool.lastRunFailed() || !m_tool.lastMessage())
        co_return;
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Tessellon"),
                                QStringLiteral("The debug run didn’t start."), QMessageBox::Ok, window());
    box->setObjectName(QStringLiteral("debug.runFailed"));
    box->setInformativeText(*m_tool.lastMessage());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->open();
}

void DebugToolMenu::refresh() {
    const bool running = m_tool.isRunning();
    DebugMenuLook::showRunning(this, running);
    setToolTip(m_tool.lastMessage().value_or(m_texts.idleToolTip));
    showRunItems(running);
    m_autoReload->setChecked(m_tool.status().autoReload());
    m_quit->setEnabled(running);
    const bool installed = m_tool.isInstalled();
    m_installed->setText(installed ? m_texts.installed : m_texts.download);
    m_installed->setEnabled(!installed);
    m_installed->setFont(installed ? Tokens::system(10) : QFont());
}

void DebugToolMenu::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The pointer is asked for itself: after a menu closes the hover flag can stay set.
    const bool hovered = underMouse() && rect().contains(mapFromGlobal(QCursor::pos()));
    const bool open = isDown() || (menu() && menu()->isVisible());
    if (open || hovered) {
        p.setPen(Qt::NoPen);
        p.setBrush(Tokens::onFill(open ? 0.22 : 0.118));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }
    const QColor ink = palette().color(QPalette::ButtonText);
    const QFontMetricsF fm(font());
    const int iconSide = 16;
    const int chevronSide = 9;
    const qreal contentWidth = iconSide + 4 + fm.horizontalAdvance(text()) + 4 + chevronSide;
    qreal x = qMax<qreal>(0, (width() - contentWidth) / 2);
    if (!icon().isNull()) {
        p.drawPixmap(QPointF(x, (height() - iconSide) / 2.0), icon().pixmap(QSize(iconSide, iconSide)));
        x += iconSide + 4;
    }
    p.setPen(ink);
    p.setFont(font());
    const qreal textWidth = fm.horizontalAdvance(text());
    p.drawText(QRectF(x, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
               text());
    x += textWidth + 4;
    p.drawPixmap(QPointF(x, (height() - chevronSide) / 2.0 + 1),
                 Symbols::pixmap(QStringLiteral("chevron.down"), chevronSide, ink, devicePixelRatioF()));
}

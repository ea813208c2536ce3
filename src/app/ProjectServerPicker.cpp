#include "ProjectServerPicker.h"

#include "look/KindBadge.h"
#include "look/LayoutItems.h"
#include "look/LookButton.h"
#include "look/SelectionFill.h"
#include "look/Symbols.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"

#include "services/JamfProClient.h"
#include "services/JamfProConnections.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

QString hostOrText(const QString& serverURL) {
    return JamfProClient::hostOrAddress(serverURL);
}

// One connection row; the whole padded rectangle takes clicks.
class ServerRow : public QAbstractButton {
public:
    ServerRow(const JamfProConnection& connection, bool selected, bool lastUsed, QWidget* parent)
        : QAbstractButton(parent), m_selected(selected) {
        setObjectName(QStringLiteral("projectServer.option"));
        setProperty("connectionID", connection.id);
        setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(10, 8, 10, 8);
        row->setSpacing(10);
        auto* mark = new SymbolView(
            selected ? QStringLiteral("largecircle.fill.circle") : QStringLiteral("circle"), 16,
            selected ? SymbolView::ColorFor([](bool dark) { return Tokens::accent(dark); })
                     : SymbolView::ColorFor([](bool dark) { return Tokens::secondaryText(dark); }),
            this);
        mark->setObjectName(QStringLiteral("projectServer.option.mark"));
        row->addWidget(mark);
        auto* text = new QVBoxLayout;
        text->setSpacing(1);
        auto* title = new ToneLabel(ProjectServerPicker::title(connection), Tokens::rowTitle(),
                                    ToneLabel::primary(), this);
        title->setObjectName(QStringLiteral("projectServer.option.title"));
        auto* subtitle = new ToneLabel(ProjectServerPicker::subtitle(connection), Tokens::rowSubtitle(),
                                       ToneLabel::secondary(), this);
        subtitle->setObjectName(QStringLiteral("projectServer.option.subtitle"));
        text->addWidget(title);
        text->addWidget(subtitle);
        row->addLayout(text);
        row->addStretch(1);
        row->addSpacing(8);
        if (lastUsed) {
            auto* badge = new KindBadge(QStringLiteral("Last used"), Tokens::success(), this);
            badge->setObjectName(QStringLiteral("projectServer.lastUsed"));
            row->addWidget(badge);
        }
    }
    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        if (m_selected)
            paintSelectionFill(*this, 9);
    }

private:
    bool m_selected;
};

} // namespace

QString ProjectServerPicker::title(const JamfProConnection& connection) {
    return connection.name.isEmpty() ? hostOrText(connection.serverURL) : connection.name;
}

QString ProjectServerPicker::subtitle(const JamfProConnection& connection) {
    return hostOrText(connection.serverURL);
}

ProjectServerPicker::ProjectServerPicker(const PendingProjectOpen& pending, JamfProConnections& store,
                                         std::function<void(const QString&)> onOpen,
                                         std::function<void()> onCancel, QWidget* parent)
    : QDialog(parent), m_pending(pending), m_store(store), m_onOpen(std::move(onOpen)),
      m_onCancel(std::move(onCancel)), m_selection(pending.suggested) {
    setObjectName(QStringLiteral("projectServer"));
    setWindowTitle(QStringLiteral("Which Jamf Pro server?"));
    setWindowModality(Qt::WindowModal);
    setFixedWidth(460);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(22, 22, 22, 22);
    column->setSpacing(16);
    column->setSizeConstraint(QLayout::SetFixedSize);

    auto* header = new QVBoxLayout;
    header->setSpacing(4);
    header->addWidget(new ToneLabel(QStringLiteral("Which Jamf Pro server?"), Tokens::system(18, QFont::Bold),
                                    ToneLabel::primary(), this));
    auto* detail = new ToneLabel(
        QStringLiteral("Opening ") + QFileInfo(pending.path).completeBaseName() +
            QStringLiteral(". Icon uploads, lookups and Send to Jamf will use the server you pick."),
        Tokens::field(), ToneLabel::secondary(), this);
    detail->setObjectName(QStringLiteral("projectServer.detail"));
    detail->setWordWrap(true);
    detail->setFixedWidth(460 - 44);
    header->addWidget(detail);
    column->addLayout(header);

    m_rows = new QVBoxLayout;
    m_rows->setSpacing(6);
    column->addLayout(m_rows);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new LookButton(QStringLiteral("Cancel"), LookButton::Style::bordered,
                                  LookButton::Size::regular, this);
    cancel->setObjectName(QStringLiteral("projectServer.cancel"));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &ProjectServerPicker::reject);
    m_open =
        new LookButton(QStringLiteral("Open"), LookButton::Style::prominent, LookButton::Size::regular, this);
    m_open->setObjectName(QStringLiteral("projectServer.open"));
    m_open->setDefault(true);
    connect(m_open, &QPushButton::clicked, this, &ProjectServerPicker::accept);
    buttons->addWidget(cancel);
    buttons->addWidget(m_open);
    column->addLayout(buttons);

    connect(&m_store, &JamfProConnections::connectionsChanged, this, &ProjectServerPicker::rebuildRows);
    rebuildRows();
}

void ProjectServerPicker::rebuildRows() {
    LayoutItems::destroy(m_rows);
    for (const JamfProConnection& c : m_store.connections()) {
        auto* row = new ServerRow(c, m_selection == c.id, m_pending.suggested == c.id, this);
        const QString id = c.id;
        connect(row, &QAbstractButton::clicked, this, [this, id] { select(id); });
        m_rows->addWidget(row);
    }
    m_open->setEnabled(m_selection.has_value());
}

void ProjectServerPicker::select(const QString& id) {
    if (m_selection == id)
        return;
    m_selection = id;
    rebuildRows();
}

void ProjectServerPicker::accept() {
    // Return with nothing selected does nothing.
    if (!m_selection || m_finishing)
        return;
    if (m_onOpen)
        m_onOpen(*m_selection);
}

void ProjectServerPicker::reject() {
    if (m_finishing)
        return;
    if (m_onCancel)
        m_onCancel();
}

void ProjectServerPicker::closeEvent(QCloseEvent* event) {
    if (m_finishing) {
        QDialog::closeEvent(event);
        return;
    }
    event->ignore();
    reject();
}

void ProjectServerPicker::finish() {
    m_finishing = true;
    QDialog::done(QDialog::Rejected);
    deleteLater();
}

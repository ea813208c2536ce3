#include "InstallomatorLabelField.h"

#include "InstallomatorPick.h"
#include "JamfLookups.h"

#include "catalog_io/InstallomatorCatalog.h"
#include "look/CardShape.h"
#include "look/FieldChrome.h"
#include "look/FieldHeader.h"
#include "look/HelpText.h"
#include "look/LayoutItems.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"
#include "model/TextTrim.h"
#include "services/JamfProConnections.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

const QString kInstallomator = QStringLiteral("installomator");

// One result: the label in the monospaced font, its display name after it; filled
// in the selection colour when it is the stored label. Takes no focus, so clicking
// it leaves the focus (and so the list) with the text field until the pick.
class ResultRow : public QAbstractButton {
public:
    ResultRow(const InstallomatorLabel& label, bool current, QWidget* parent = nullptr)
        : QAbstractButton(parent), m_current(current) {
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(8, 5, 8, 5);
        row->setSpacing(8);
        auto* code = new ToneLabel(label.label, Tokens::mono(), ToneLabel::primary());
        code->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        auto* name = new ToneLabel(label.name, Tokens::help(), ToneLabel::secondary());
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(code);
        row->addWidget(name, 1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    bool isCurrent() const { return m_current; }
    QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!m_current && !isDown())
            return;
        QPainter p(this);
        p.fillRect(rect(), Tokens::selectionFill(Tokens::isDark(palette())));
    }

private:
    bool m_current;
};

// The result list's card: the card background, radius 6, a 1-point border.
class ResultCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const bool dark = Tokens::isDark(palette());
        paintCardShape(p, rect(), 6, Tokens::cardBackground(dark), Tokens::cardBorder(dark));
    }
};

} // namespace

InstallomatorLabelField::InstallomatorLabelField(const PickerContext& context, DictBinding action,
                                                 QWidget* parent)
    : QWidget(parent), m_context(context), m_action(std::move(action)),
      m_text(new FieldChrome(QStringLiteral("Type to search — chrome, zoom, 1password…"), true)),
      m_list(new ResultCard), m_rows(new QVBoxLayout(m_list)), m_warning(new HelpText(QString())) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(
        new FieldHeader(QStringLiteral("Installomator label"),
                        QStringLiteral("— %1 labels").arg(m_context.catalogue->labels().size())));
    m_text->setObjectName(QStringLiteral("installomator.label"));
    m_text->installEventFilter(this);
    connect(m_text, &QLineEdit::textEdited, this, [this](const QString& text) {
        ConfigDict d = m_action.get();
        d.set(kInstallomator, ConfigValue(text));
        m_query = text;
        m_showing = true;
        m_action.set(d);
        refresh();
    });
    connect(m_text, &QLineEdit::returnPressed, this, [this] {
        const QList<InstallomatorLabel> found = results();
        if (!found.isEmpty())
            pick(found.first());
    });
    column->addWidget(m_text);
    m_list->setObjectName(QStringLiteral("installomator.results"));
    m_rows->setContentsMargins(1, 1, 1, 1);
    m_rows->setSpacing(0);
    column->addWidget(m_list);
    m_warning->setObjectName(QStringLiteral("installomator.warning"));
    column->addWidget(m_warning);

    m_action.observe(this, [this] { refresh(); });
    refresh();
}

QString InstallomatorLabelField::label() const {
    const ConfigValue* value = m_action.get().find(kInstallomator);
    return value && value->isString() ? value->string() : QString();
}

QList<InstallomatorLabel> InstallomatorLabelField::results() const {
    const QString query = trimmedSpacesAndTabs(m_query);
    if (query.isEmpty())
        return {};
    return m_context.catalogue->search(query, resultLimit);
}

void InstallomatorLabelField::pick(const InstallomatorLabel& picked) {
    const auto& titles = m_context.lookups->appInstallers();
    const ConfigDict d = InstallomatorPick::picked(
        m_action.get(), picked, titles.isLoaded() ? InstallomatorPick::Titles(titles.value) : std::nullopt);
    m_query.clear();
    m_showing = false;
    m_action.set(d);
    refresh();
}

bool InstallomatorLabelField::isListShown() const {
    return !m_list->isHidden();
}

bool InstallomatorLabelField::isWarningShown() const {
    return !m_warning->isHidden();
}

QString InstallomatorLabelField::warningText() const {
    return m_warning->text();
}

bool InstallomatorLabelField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_text && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        m_focused = event->type() == QEvent::FocusIn;
        refresh();
    }
    return QWidget::eventFilter(watched, event);
}

void InstallomatorLabelField::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // So that the App Installers icons are at hand when a label is picked.
    if (m_context.connections->active())
        m_context.lookups->loadAppInstallers(false);
}

void InstallomatorLabelField::refresh() {
    const QString current = label();
    m_text->setTextIfChanged(current);
    const QList<InstallomatorLabel> found = results();
    const bool onlyTheStoredOne = found.size() == 1 && found.first().label == current;
    const bool list = m_showing && m_focused && !found.isEmpty() && !onlyTheStoredOne;
    if (list && (found != m_listed || current != m_listedFor)) {
        m_listed = found;
        m_listedFor = current;
        rebuildList();
    }
    m_list->setVisible(list);
    const bool warn = !list && !current.isEmpty() && !m_context.catalogue->labelSet().contains(current);
    m_warning->setVisible(warn);
    if (warn)
        m_warning->setText(
            QLatin1Char('"') + current +
            QStringLiteral("\" is not in the Installomator label list. Check the spelling, or it may "
                           "be a newer label."));
}

void InstallomatorLabelField::rebuildList() {
    LayoutItems::destroy(m_rows);
    for (const InstallomatorLabel& result : std::as_const(m_listed)) {
        auto* row = new ResultRow(result, result.label == m_listedFor);
        row->setObjectName(QStringLiteral("installomator.result.") + result.label);
        connect(row, &QAbstractButton::clicked, this, [this, result] { pick(result); });
        m_rows->addWidget(row);
        row->show();
    }
}

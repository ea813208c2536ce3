#include "SetupManagerPreview.h"

#include "PreviewAnimations.h"
#include "PreviewRunControls.h"
#include "RemoteImageCache.h"
#include "ScenePainter.h"
#include "SetupManagerScene.h"
#include "TestRunController.h"
#include "UserEntryPanel.h"

#include "look/LookButton.h"
#include "look/ToggleSwitch.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"
#include "model/Domain.h"
#include "model/ProjectModel.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace {
constexpr qreal captionGap = 14;
// The pane's padding. The stage reaches into it at the sides and the bottom so
// that the window's shadow, drawn past the window, fades out there instead of
// ending at the stage's edge.
constexpr int padding = 28;
} // namespace

// The area under the controls: the scaled window with its shadow, the
// user-entry panel over it while shown, and the caption right under it. The
// window is fitted to the stage less the pane's padding at the sides and the
// bottom; the shadow may paint into that padding.
class SetupManagerStage : public QWidget {
public:
    explicit SetupManagerStage(SetupManagerPreview* preview) : QWidget(preview), m_preview(preview) {
        setObjectName(QStringLiteral("setupManagerPreview.stage"));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        setMinimumHeight(120);
    }

    qreal scale() const {
        const qreal captionHeight = m_preview->m_caption->sizeHint().height() + captionGap;
        const qreal byWidth = width() - 2 * padding;
        const qreal byHeight = qMax<qreal>(1, height() - padding - captionHeight) * SetupManagerScene::width /
                               SetupManagerScene::height;
        const qreal w = std::min({SetupManagerScene::width, byWidth, byHeight});
        return qMax<qreal>(0.05, w / SetupManagerScene::width);
    }
    QRect windowRect() const {
        const qreal s = scale();
        const int w = qRound(SetupManagerScene::width * s), h = qRound(SetupManagerScene::height * s);
        return {(width() - w) / 2, 0, w, h};
    }
    // From the scene's points to the stage's pixels.
    QTransform sceneTransform() const {
        const QRect r = windowRect();
        QTransform t;
        t.translate(r.left(), r.top());
        t.scale(scale(), scale());
        return t;
    }
    void place() {
        const QRect r = windowRect();
        const qreal s = scale();
        m_preview->m_caption->adjustSize();
        m_preview->m_caption->move((width() - m_preview->m_caption->width()) / 2,
                                   r.bottom() + 1 + int(captionGap));
        if (UserEntryPanel* panel = m_preview->m_panel) {
            panel->setScale(s);
            if (const SceneItem* place = m_preview->m_scene.find(QStringLiteral("userEntryPanel")))
                panel->move(r.left() + qRound(place->rect.left() * s),
                            r.top() + qRound(place->rect.top() * s));
        }
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QTransform toStage = sceneTransform();
        p.setTransform(toStage);
        // The window keeps the light appearance whatever the system's is.
        ScenePainter::paint(p, m_preview->m_scene, false, toStage.inverted().mapRect(QRectF(event->rect())));
    }
    void resizeEvent(QResizeEvent*) override {
        place();
        update();
    }

private:
    SetupManagerPreview* m_preview;
};

SetupManagerPreview::SetupManagerPreview(ProjectModel& model, EditorState& editor, QWidget* parent)
    : QWidget(parent), m_model(model), m_run(new TestRunController(this)) {
    Q_UNUSED(editor); // the mock-up does not follow the editor's selection
    setObjectName(QStringLiteral("editor.preview.setupManager"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, padding, 0, 0); // the stage takes the rest itself
    column->setSpacing(14);
    m_showUserEntry = new ToggleSwitch(QStringLiteral("Show user entry"));
    m_showUserEntry->setObjectName(QStringLiteral("setupManagerPreview.showUserEntry"));
    m_showUserEntry->setFont(Tokens::field());
    const PreviewRunControls controls =
        PreviewRunControls::make(QStringLiteral("setupManagerPreview"), QStringLiteral("Test run"),
                                 QStringLiteral("testRun"), {m_showUserEntry});
    controls.row->setContentsMargins(padding, 0, padding, 0);
    m_testRun = controls.start;
    m_reset = controls.reset;
    column->addLayout(controls.row);
    m_caption = new ToneLabel(QStringLiteral("Preview — mirrors the Setup Manager window"), Tokens::help(),
                              ToneLabel::tertiary());
    m_caption->setObjectName(QStringLiteral("setupManagerPreview.caption"));
    m_stage = new SetupManagerStage(this);
    m_caption->setParent(m_stage);
    column->addWidget(m_stage, 1);

    m_slide = new QVariantAnimation(this);
    m_slide->setDuration(350);
    m_slide->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_stripPosition = v.toDouble();
        rebuild();
    });
    m_grow = new QVariantAnimation(this);
    m_grow->setDuration(400);
    m_grow->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_grow, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_shownProgress = v.toDouble();
        rebuild();
    });

    connect(m_testRun, &QAbstractButton::clicked, this, &SetupManagerPreview::startRun);
    connect(m_reset, &QAbstractButton::clicked, this, &SetupManagerPreview::resetRun);
    connect(m_showUserEntry, &QAbstractButton::toggled, this, [this](bool on) {
        m_showPanelWhileIdle = on;
        runChanged();
    });
    connect(&model, &ProjectModel::setupManagerChanged, this, &SetupManagerPreview::configurationChanged);
    connect(m_run, &TestRunController::changed, this, &SetupManagerPreview::runChanged);
    connect(&RemoteImageCache::shared(), &RemoteImageCache::finished, m_stage, qOverload<>(&QWidget::update));
    configurationChanged();
}

SetupManagerPreview::~SetupManagerPreview() {
    // Children go after this part of the object: nothing may call back into it.
    m_run->disconnect(this);
    m_slide->disconnect(this);
    m_grow->disconnect(this);
}

UserEntryPanel* SetupManagerPreview::userEntryPanel() const {
    return m_panel;
}

qreal SetupManagerPreview::scale() const {
    return static_cast<SetupManagerStage*>(m_stage)->scale();
}

QRect SetupManagerPreview::windowRect() const {
    return static_cast<SetupManagerStage*>(m_stage)->windowRect().translated(m_stage->pos());
}

bool SetupManagerPreview::panelVisible() const {
    if (!SetupManagerScene::hasUserEntry(m_model.setupManager()))
        return false;
    switch (m_run->state()) {
    case TestRunController::State::running:
        return m_run->userEntryPending();
    case TestRunController::State::finished:
        return false;
    case TestRunController::State::idle:
        break;
    }
    return m_showPanelWhileIdle;
}

void SetupManagerPreview::configurationChanged() {
    runChanged();
}

void SetupManagerPreview::runChanged() {
    const bool idle = m_run->state() == TestRunController::State::idle;
    m_showUserEntry->setVisible(SetupManagerScene::hasUserEntry(m_model.setupManager()) && idle);
    if (m_showUserEntry->isChecked() != m_showPanelWhileIdle) {
        const QSignalBlocker block(m_showUserEntry);
        m_showUserEntry->setChecked(m_showPanelWhileIdle);
    }
    // The strip slides to the new current tile and the bar grows to the new progress.
    ActionStrip::Run run{m_run->state(), m_run->tileStates()};
    const double target =
        ActionStrip::currentIndex(run, ActionStrip::Actions::of(m_model.setupManager()).size());
    const bool animate = PreviewAnimations::enabled() && isVisible();
    if (!animate || target == m_stripPosition) {
        m_slide->stop();
        m_stripPosition = target;
    } else if (m_slide->endValue().toDouble() != target || m_slide->state() != QAbstractAnimation::Running) {
        m_slide->stop();
        m_slide->setStartValue(m_stripPosition);
        m_slide->setEndValue(target);
        m_slide->start();
    }
    const double progress = m_run->progress();
    if (!animate || progress == m_shownProgress) {
        m_grow->stop();
        m_shownProgress = progress;
    } else if (m_grow->endValue().toDouble() != progress || m_grow->state() != QAbstractAnimation::Running) {
        m_grow->stop();
        m_grow->setStartValue(m_shownProgress);
        m_grow->setEndValue(progress);
        m_grow->start();
    }
    syncPanel();
    rebuild();
}

void SetupManagerPreview::syncPanel() {
    const bool visible = panelVisible();
    const ConfigValue* entry = m_model.setupManager().find(QStringLiteral("userEntry"));
    if (!visible || !entry || !entry->isDict()) {
        // A panel shown anew starts from the configuration again. It may be the
        // sender of the save that hid it, so it goes once the signal is done.
        if (UserEntryPanel* old = m_panel) {
            m_panel = nullptr;
            old->hide();
            old->deleteLater();
        }
        return;
    }
    const QColor accent = SetupManagerScene::accent(m_model.setupManager());
    if (!m_panel) {
        m_panel = new UserEntryPanel(entry->dict(), accent, m_stage);
        connect(m_panel, &UserEntryPanel::saved, this, &SetupManagerPreview::userEntrySaved);
        m_panel->setScale(scale());
        m_panel->show();
    } else {
        m_panel->setUserEntry(entry->dict());
        m_panel->setAccent(accent);
    }
}

void SetupManagerPreview::rebuild() {
    SetupManagerScene::Input input;
    input.config = m_model.setupManager();
    input.actions = ActionStrip::Actions::of(input.config);
    input.run = {m_run->state(), m_run->tileStates()};
    input.progress = m_run->progress();
    input.countdown = m_run->countdown();
    input.userEntryPanelVisible = m_panel != nullptr;
    input.savedUserEntry = m_saved;
    input.stripPosition = m_stripPosition;
    input.shownProgress = m_shownProgress;
    if (m_panel)
        input.panelHeight = m_panel->naturalHeight();
    Scene next = SetupManagerScene::build(input);
    ScenePainter::stampSources(next);
    const ScenePainter::Change change = ScenePainter::changes(m_scene, next);
    m_scene = std::move(next);
    auto* stage = static_cast<SetupManagerStage*>(m_stage);
    stage->place();
    ScenePainter::update(*stage, change, stage->sceneTransform());
}

void SetupManagerPreview::startRun() {
    m_saved.clear();
    const ConfigDict& config = m_model.setupManager();
    m_run->start(m_model.items(Domain::setupManager), SetupManagerScene::finalCountdown(config),
                 SetupManagerScene::hasUserEntry(config));
}

void SetupManagerPreview::resetRun() {
    m_run->reset();
    m_saved.clear();
    rebuild();
}

void SetupManagerPreview::userEntrySaved(const QMap<QString, QString>& values) {
    m_saved = values;
    m_showPanelWhileIdle = false;
    m_run->userEntrySaved();
    runChanged();
}

void SetupManagerPreview::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Leaving the screen (not a minimised window) ends the run, so it never plays on unseen.
    if (!event->spontaneous())
        m_run->reset();
}

#include "ChecklistPreview.h"

#include "ChecklistScene.h"
#include "FitToWidth.h"
#include "MockToggle.h"
#include "PreviewRunControls.h"
#include "RemoteImageCache.h"
#include "ScaledContent.h"
#include "ScenePainter.h"
#include "TestRunController.h"

#include "editor/core/EditorState.h"
#include "look/LookButton.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"
#include "model/Domain.h"
#include "model/ProjectModel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr qreal shadowRoom = 60;
}

// The stage: paints the scene, answers clicks on the mocked sidebar, and keeps
// the mock-up's disabled controls (the agreement checkbox, the recording
// switches) as real widgets inside "checklistPreview.window".
class ChecklistStage : public ScaledContent {
public:
    explicit ChecklistStage(ChecklistPreview* preview) : m_preview(preview) {
        setObjectName(QStringLiteral("checklistPreview.stage"));
        setAttribute(Qt::WA_TranslucentBackground);
        m_window = new QWidget(this);
        m_window->setObjectName(QStringLiteral("checklistPreview.window"));
        m_window->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_window->setAccessibleName(QStringLiteral("Setup Checklist window"));
    }
    qreal naturalHeight() const override { return m_preview->m_scene.size.height(); }
    qreal overhang() const override { return shadowRoom; }
    void setScale(qreal scale) override {
        if (scale == m_scale)
            return;
        m_scale = scale;
        sync();
        update();
    }
    qreal scale() const { return m_scale; }
    // From the scene's points to the stage's pixels.
    QTransform sceneTransform() const {
        QTransform t;
        t.scale(m_scale, m_scale);
        t.translate(shadowRoom, shadowRoom);
        return t;
    }
    QPointF toScene(const QPointF& p) const { return p / m_scale - QPointF(shadowRoom, shadowRoom); }

    // Places the window marker and the controls where the scene has them, keeping
    // each control widget from one scene to the next.
    void sync() {
        const Scene& scene = m_preview->m_scene;
        const bool dark = Tokens::isDark(palette());
        auto map = [this](const QRectF& r) {
            return QRectF((r.left() + shadowRoom) * m_scale, (r.top() + shadowRoom) * m_scale,
                          r.width() * m_scale, r.height() * m_scale)
                .toAlignedRect();
        };
        if (const SceneItem* window = scene.find(QStringLiteral("window")))
            m_window->setGeometry(map(window->rect));
        const QPoint origin = m_window->pos();
        QList<const SceneItem*> controls = scene.all(QStringLiteral("control."));
        while (m_controls.size() > controls.size())
            delete m_controls.takeLast();
        for (qsizetype i = 0; i < controls.size(); ++i) {
            const SceneItem& item = *controls[i];
            const bool agree = item.role == QLatin1String("control.agree");
            const MockToggle::Look look = agree ? MockToggle::Look::checkbox : MockToggle::Look::miniSwitch;
            if (i < m_controls.size() && m_controls[i]->property("look").toInt() != int(look)) {
                delete m_controls[i];
                m_controls.removeAt(i);
            }
            if (i >= m_controls.size()) {
                auto* toggle = new MockToggle(look, m_window);
                toggle->setProperty("look", int(look));
                toggle->show();
                m_controls.insert(i, toggle);
            }
            MockToggle* toggle = m_controls[i];
            toggle->setObjectName(agree ? QStringLiteral("checklistPreview.agree")
                                        : QStringLiteral("checklistPreview.screenRecording"));
            toggle->setText(item.plainText());
            toggle->setChecked(item.accent.isValid());
            toggle->setDark(dark);
            toggle->setAccent(ChecklistScene::accent(m_preview->m_model.setupChecklist()));
            toggle->setScale(m_scale);
            toggle->setGeometry(map(item.rect).translated(-origin));
        }
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QTransform toStage = sceneTransform();
        p.setTransform(toStage);
        ScenePainter::paint(p, m_preview->m_scene, Tokens::isDark(palette()),
                            toStage.inverted().mapRect(QRectF(event->rect())));
    }
    void mousePressEvent(QMouseEvent* event) override {
        // A row's icon and title belong to its row ("sidebar.row.3.icon").
        if (const SceneItem* hit =
                m_preview->m_scene.hit(toScene(event->position()), QStringLiteral("sidebar.row.")))
            m_preview->clickSidebarRow(hit->role.section(u'.', 2, 2).toInt());
    }

private:
    ChecklistPreview* m_preview;
    QWidget* m_window;
    QList<MockToggle*> m_controls;
    qreal m_scale = 1;
};

ChecklistPreview::ChecklistPreview(ProjectModel& model, EditorState& editor, QWidget* parent)
    : QWidget(parent), m_model(model), m_editor(editor), m_run(new TestRunController(this)) {
    setObjectName(QStringLiteral("editor.preview.checklist"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(28, 28, 28, 28);
    column->setSpacing(14);
    const PreviewRunControls controls = PreviewRunControls::make(
        QStringLiteral("checklistPreview"), QStringLiteral("Walk through"), QStringLiteral("walkThrough"));
    m_walkThrough = controls.start;
    m_reset = controls.reset;
    column->addLayout(controls.row);
    m_stage = new ChecklistStage(this);
    m_fit = new FitToWidth(ChecklistScene::stageWidth, m_stage);
    column->addWidget(m_fit);
    m_caption = new ToneLabel(QString(), Tokens::help(), ToneLabel::tertiary());
    m_caption->setObjectName(QStringLiteral("checklistPreview.caption"));
    m_caption->setAlignment(Qt::AlignHCenter);
    column->addWidget(m_caption);
    column->addStretch(1);

    connect(m_walkThrough, &QAbstractButton::clicked, this, [this] {
        m_previewStep.reset();
        m_run->startWalkthrough(int(m_model.items(Domain::setupChecklist).size()));
        rebuild();
    });
    connect(m_reset, &QAbstractButton::clicked, this, [this] {
        m_run->reset();
        m_previewStep.reset();
        rebuild();
    });
    connect(&model, &ProjectModel::setupChecklistChanged, this, &ChecklistPreview::rebuild);
    connect(&editor, &EditorState::selectedStepChanged, this, &ChecklistPreview::rebuild);
    connect(m_run, &TestRunController::changed, this, &ChecklistPreview::rebuild);
    connect(&RemoteImageCache::shared(), &RemoteImageCache::finished, m_stage, qOverload<>(&QWidget::update));
    rebuild();
}

ChecklistPreview::~ChecklistPreview() {
    m_run->disconnect(this);
}

QString ChecklistPreview::caption() const {
    return m_caption->text();
}

qreal ChecklistPreview::scale() const {
    return m_fit->currentScale();
}

QRect ChecklistPreview::windowRect() const {
    const QWidget* window = m_stage->findChild<QWidget*>(QStringLiteral("checklistPreview.window"));
    return QRect(window->mapTo(this, QPoint(0, 0)), window->size());
}

void ChecklistPreview::clickSidebarRow(int index) {
    m_previewStep = index;
    rebuild();
}

void ChecklistPreview::rebuild() {
    ChecklistScene::Input in;
    in.config = m_model.setupChecklist();
    in.steps = m_model.items(Domain::setupChecklist);
    in.selectedStep = m_editor.selectedStep();
    in.previewStep = m_previewStep;
    in.currentStep = m_run->currentStep();
    in.doneSteps = m_run->doneSteps();
    in.allStepsDone = m_run->allStepsDone();
    in.dark = Tokens::isDark(palette());
    const qreal before = m_scene.size.height();
    Scene next = ChecklistScene::build(in);
    ScenePainter::stampSources(next);
    ScenePainter::Change change = ScenePainter::changes(m_scene, next);
    // Icons take the appearance from the painter, not from the scene.
    if (in.dark != m_sceneDark)
        change.whole = true;
    m_sceneDark = in.dark;
    m_scene = std::move(next);
    m_caption->setText(ChecklistScene::caption(in));
    if (m_scene.size.height() != before)
        emit m_stage->naturalHeightChanged();
    m_stage->sync();
    ScenePainter::update(*m_stage, change, m_stage->sceneTransform());
}

void ChecklistPreview::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange)
        rebuild();
    QWidget::changeEvent(event);
}

void ChecklistPreview::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        m_run->reset();
}

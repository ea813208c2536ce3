#include "WelcomePreview.h"

#include "ScenePainter.h"
#include "WelcomeScene.h"

#include "look/Tokens.h"
#include "look/ToneLabel.h"
#include "model/ProjectModel.h"

#include <QPaintEvent>
#include <QPainter>
#include <QtMath>

namespace {
constexpr int padding = 28;
constexpr int shadowRoom = 60;
} // namespace

// The card with room for its shadow around it.
class WelcomeCard : public QWidget {
public:
    explicit WelcomeCard(WelcomePreview* preview) : QWidget(preview), m_preview(preview) {
        setObjectName(QStringLiteral("welcomePreview.card"));
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(shadowRoom, shadowRoom);
        ScenePainter::paint(p, m_preview->m_scene, Tokens::isDark(palette()),
                            QRectF(event->rect()).translated(-shadowRoom, -shadowRoom));
    }

private:
    WelcomePreview* m_preview;
};

WelcomePreview::WelcomePreview(ProjectModel& model, EditorState& editor, QWidget* parent)
    : QWidget(parent), m_model(model) {
    Q_UNUSED(editor);
    setObjectName(QStringLiteral("editor.preview.welcome"));
    m_caption = new ToneLabel(QStringLiteral("Live preview — approximation of the Setup Checklist window"),
                              Tokens::help(), ToneLabel::tertiary(), this);
    m_caption->setObjectName(QStringLiteral("welcomePreview.caption"));
    m_card = new WelcomeCard(this);
    connect(&model, &ProjectModel::welcomeChanged, this, &WelcomePreview::rebuild);
    rebuild();
}

void WelcomePreview::resizeEvent(QResizeEvent*) {
    rebuild();
}

void WelcomePreview::rebuild() {
    const int captionHeight = m_caption->sizeHint().height();
    const QSizeF available(width() - 2 * padding, height() - 2 * padding - 14 - captionHeight);
    const QSizeF card = WelcomeScene::cardSize(available);
    Scene next = WelcomeScene::build(m_model.welcome(), card);
    ScenePainter::stampSources(next);
    const ScenePainter::Change change = ScenePainter::changes(m_scene, next);
    m_scene = std::move(next);
    const int x = qRound((width() - card.width()) / 2);
    m_card->setGeometry(x - shadowRoom, padding - shadowRoom, qCeil(card.width()) + 2 * shadowRoom,
                        qCeil(card.height()) + 2 * shadowRoom);
    m_caption->adjustSize();
    m_caption->move((width() - m_caption->width()) / 2, padding + qCeil(card.height()) + 14);
    m_card->lower();
    ScenePainter::update(*m_card, change, QTransform::fromTranslate(shadowRoom, shadowRoom));
}

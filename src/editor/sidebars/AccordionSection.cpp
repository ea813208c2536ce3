#include "AccordionSection.h"

#include "editor/core/EditorState.h"
#include "editor/fields/DisclosureChevron.h"
#include "look/Symbols.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The header: the whole padded row is the button; the chevron turns down while open.
class SectionHeader : public QPushButton {
public:
    explicit SectionHeader(QWidget* parent) : QPushButton(parent) {
        setFlat(true);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    bool open = false;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        DisclosureChevron::paint(p, *this, QPointF(14 + 5, height() / 2.0), 10, open);
    }
};

} // namespace

AccordionSection::OpenKey AccordionSection::setupManagerKey(EditorState& editor) {
    EditorState* e = &editor;
    return {[e] { return e->openSetupManagerSection(); },
            [e](const QString& key) { e->setOpenSetupManagerSection(key); },
            [e](QObject* receiver, std::function<void()> changed) {
                QObject::connect(e, &EditorState::openSetupManagerSectionChanged, receiver,
                                 std::move(changed));
            }};
}

AccordionSection::OpenKey AccordionSection::checklistKey(EditorState& editor) {
    EditorState* e = &editor;
    return {[e] { return e->openChecklistSection(); },
            [e](const QString& key) { e->setOpenChecklistSection(key); },
            [e](QObject* receiver, std::function<void()> changed) {
                QObject::connect(e, &EditorState::openChecklistSectionChanged, receiver, std::move(changed));
            }};
}

AccordionSection::AccordionSection(const QString& title, const QString& key, EditorState& editor,
                                   Content content, QWidget* parent)
    : AccordionSection(title, key, setupManagerKey(editor), std::move(content), parent) {}

AccordionSection::AccordionSection(const QString& title, const QString& key, OpenKey openKey, Content content,
                                   QWidget* parent)
    : QWidget(parent), m_key(key), m_open(std::move(openKey)), m_build(std::move(content)),
      m_header(new SectionHeader(this)), m_body(new QVBoxLayout) {
    setObjectName(QStringLiteral("accordion.") + key);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header->setObjectName(QStringLiteral("section.") + key);
    auto* row = new QHBoxLayout(m_header);
    row->setContentsMargins(14 + 10 + 6, 9, 14, 9);
    m_title = new ToneLabel(title, Tokens::sectionHeader(), ToneLabel::primary(), m_header);
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_title);
    row->addStretch(1);
    m_header->setMinimumHeight(m_title->sizeHint().height() + 18);
    column->addWidget(m_header);
    column->addLayout(m_body);
    auto* divider = new QFrame(this);
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    QPalette p = divider->palette();
    p.setColor(QPalette::Window, Tokens::fieldBorder(Tokens::isDark(palette())));
    divider->setPalette(p);
    auto* inset = new QHBoxLayout;
    inset->setContentsMargins(14, 0, 14, 0);
    inset->addWidget(divider);
    column->addLayout(inset);

    connect(m_header, &QPushButton::clicked, this, [this] { m_open.write(isOpen() ? QString() : m_key); });
    m_open.observe(this, [this] { sync(); });
    sync();
}

bool AccordionSection::isOpen() const {
    return m_open.read() == m_key;
}

QString AccordionSection::title() const {
    return m_title->text();
}

void AccordionSection::setTitle(const QString& title) {
    if (m_title->text() != title)
        m_title->setText(title);
}

void AccordionSection::sync() {
    const bool open = isOpen();
    static_cast<SectionHeader*>(m_header)->open = open;
    m_body->setContentsMargins(14, 0, 14, open ? 14 : 0);
    m_header->update();
    if (open && !m_content && m_build) {
        m_content = m_build(this);
        if (m_content)
            m_body->addWidget(m_content);
    } else if (!open && m_content) {
        // A closed section keeps nothing: its content is built again on opening.
        m_content->hide();
        m_content->deleteLater();
        m_content = nullptr;
    }
}

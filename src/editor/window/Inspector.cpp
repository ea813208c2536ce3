#include "Inspector.h"

#include "InspectorControls.h"
#include "InspectorFindBar.h"
#include "catalog_io/JSONCodec.h"
#include "catalog_io/PlistImporter.h"
#include "editor/core/EditorState.h"
#include "look/AppPalette.h"
#include "look/Tokens.h"
#include "model/PlistCodec.h"
#include "model/ProjectModel.h"
#include "model/Scheduler.h"
#include "platform/Defaults.h"

#include <QBoxLayout>
#include <QChildEvent>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr int copyConfirmationMs = 1400;

// A draft the parsers read but the inspector cannot apply.
class ApplyFailure : public UserFacingError {
public:
    using UserFacingError::UserFacingError;
};

QLabel* fixedLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color);
    label->setPalette(p);
    return label;
}

// A property list cannot carry some control characters; refusing them here
// keeps the project always savable and names the key to fix.
void refuseUnwritable(const ConfigDict& dict) {
    if (auto bad = PlistCodec::findUnwritableText(ConfigValue(dict)))
        throw ApplyFailure(bad->message());
}

// Throws the parsers' errors, or ApplyFailure.
ConfigDict parseDraft(const QString& text, InspectorFormat format, Domain domain) {
    if (format == InspectorFormat::json) {
        const ConfigValue value = JSONCodec::decode(text);
        if (!value.isDict())
            throw ApplyFailure(QStringLiteral("The JSON must be an object: { … }."));
        refuseUnwritable(value.dict());
        return PlistImporter::validated(value.dict(), domain, QStringLiteral("an array: [ … ]"));
    }
    ConfigDict dict = PlistImporter::parseDomainXML(text, domain);
    refuseUnwritable(dict);
    return dict;
}

} // namespace

XMLInspector::XMLInspector(ProjectModel& model, EditorState& editor, QWidget* parent)
    : QWidget(parent), m_model(model), m_editor(editor) {
    setObjectName(QStringLiteral("inspector"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Dark in either appearance: the find bar's field and the scroll bars too.
    setPalette(AppPalette::darkPanel());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Header: title (file name or domain picker) with the pill, then the buttons.
    m_header = new QWidget(this);
    m_headerRows = new QBoxLayout(QBoxLayout::LeftToRight, m_header);
    m_headerRows->setSpacing(8);
    m_titleRow = new QWidget(m_header);
    auto* titleRow = new QHBoxLayout(m_titleRow);
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(8);
    m_fileTitle = fixedLabel({}, Tokens::system(13, QFont::DemiBold), Tokens::xmlTitle(), m_titleRow);
    m_fileTitle->setObjectName(QStringLiteral("inspector.title"));
    m_domainPicker = new InspectorSegments(
        {{QStringLiteral("setupchecklist"), QStringLiteral("inspector.domain.setupchecklist"), {}},
         {QStringLiteral("setup.welcome"), QStringLiteral("inspector.domain.setup.welcome"), {}}},
        m_titleRow);
    m_domainPicker->setObjectName(QStringLiteral("inspector.domain"));
    m_status = new InspectorStatusPill(m_titleRow);
    titleRow->addWidget(m_fileTitle);
    titleRow->addWidget(m_domainPicker);
    titleRow->addWidget(m_status);

    m_buttonRow = new QWidget(m_header);
    auto* buttons = new QHBoxLayout(m_buttonRow);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(8);
    m_applyButton = new InspectorDarkButton(QStringLiteral("Apply"), m_buttonRow);
    m_revertButton = new InspectorDarkButton(QStringLiteral("Revert"), m_buttonRow);
    m_findButton = new InspectorFindButton(m_buttonRow);
    m_findButton->setObjectName(QStringLiteral("inspector.find"));
    m_findButton->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    m_copyButton = new InspectorDarkButton(QStringLiteral("Copy XML"), m_buttonRow);
    buttons->addWidget(m_applyButton);
    buttons->addWidget(m_revertButton);
    buttons->addWidget(m_findButton);
    buttons->addWidget(m_copyButton);
    m_headerRows->addWidget(m_titleRow, 0, Qt::AlignLeft | Qt::AlignVCenter);
    m_headerRows->addStretch(1);
    m_headerRows->addWidget(m_buttonRow, 0, Qt::AlignRight | Qt::AlignVCenter);
    column->addWidget(m_header);

    auto divider = [this] {
        auto* line = new QWidget(this);
        line->setFixedHeight(1);
        line->setAutoFillBackground(true);
        QPalette p = line->palette();
        p.setColor(QPalette::Window, Tokens::xmlDivider());
        line->setPalette(p);
        return line;
    };
    column->addWidget(divider());

    m_errorBanner = fixedLabel({}, Tokens::system(11), Tokens::xmlErrorText(), this);
    m_errorBanner->setObjectName(QStringLiteral("inspector.error"));
    m_errorBanner->setWordWrap(true);
    m_errorBanner->setContentsMargins(12, 8, 12, 8);
    m_errorBanner->setAutoFillBackground(true);
    {
        QPalette p = m_errorBanner->palette();
        p.setColor(QPalette::Window, Tokens::xmlErrorBackground());
        m_errorBanner->setPalette(p);
    }
    m_errorBanner->hide();
    column->addWidget(m_errorBanner);

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("xmlEditor"));
    m_text->setFont(Tokens::monospaced(11));
    m_text->setFrameShape(QFrame::NoFrame);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setTabChangesFocus(false);
    // The text is indented one tab per level; Qt's default stop of 80 pixels pushed a
    // few levels out of the panel, so use the Mac text system's 28-point stops.
    m_text->setTabStopDistance(28);
    {
        QPalette p = m_text->palette();
        p.setColor(QPalette::Base, Tokens::xmlPanel());
        p.setColor(QPalette::Text, Tokens::xmlText());
        m_text->setPalette(p);
    }
    auto* textHolder = new QWidget(this);
    auto* textMargins = new QVBoxLayout(textHolder);
    textMargins->setContentsMargins(8, 6, 8, 6);
    textMargins->addWidget(m_text);
    column->addWidget(textHolder, 1);
    column->addWidget(divider());

    auto* footer = new QWidget(this);
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(12, 8, 12, 8);
    footerRow->setSpacing(10);
    QList<InspectorSegments::Segment> formatSegments;
    for (InspectorFormat f : allInspectorFormats())
        formatSegments.append({rawValue(f), QStringLiteral("inspectorFormat.") + rawValue(f),
                               QStringLiteral("Show the settings as ") + rawValue(f)});
    m_formatSwitch = new InspectorSegments(formatSegments, footer);
    m_caption = fixedLabel({}, Tokens::system(11), Tokens::xmlCaption(), footer);
    m_caption->setObjectName(QStringLiteral("inspector.caption"));
    m_caption->setWordWrap(true);
    footerRow->addWidget(m_formatSwitch, 0, Qt::AlignVCenter);
    footerRow->addWidget(m_caption, 1, Qt::AlignVCenter);
    column->addWidget(footer);

    connect(m_applyButton, &QAbstractButton::clicked, this, &XMLInspector::apply);
    connect(m_revertButton, &QAbstractButton::clicked, this, &XMLInspector::revert);
    connect(m_copyButton, &QAbstractButton::clicked, this, &XMLInspector::copyXML);
    connect(m_findButton, &QAbstractButton::clicked, this, &XMLInspector::find);
    connect(m_domainPicker, &InspectorSegments::chosen, this,
            [this](int i) { m_editor.setXmlDomain(i == 0 ? Domain::setupChecklist : Domain::welcome); });
    connect(m_formatSwitch, &InspectorSegments::chosen, this,
            [](int i) { InspectorFormatSetting::shared().set(allInspectorFormats().at(i)); });
    m_fill = new QTimer(this);
    m_fill->setSingleShot(true);
    m_fill->setInterval(0);
    connect(m_fill, &QTimer::timeout, this, &XMLInspector::fillPiece);
    m_text->installEventFilter(this);
    m_text->viewport()->installEventFilter(this);
    connect(m_text, &QPlainTextEdit::textChanged, this, &XMLInspector::textEdited);
    connect(m_text->document(), &QTextDocument::contentsChange, this, &XMLInspector::contentsChanged);

    // These three choose what is shown, so an unapplied edit of the old text goes.
    connect(&InspectorFormatSetting::shared(), &InspectorFormatSetting::changed, this,
            &XMLInspector::dropDraft);
    connect(&m_model, &ProjectModel::activeTabChanged, this, &XMLInspector::dropDraft);
    connect(&m_editor, &EditorState::xmlDomainChanged, this, &XMLInspector::dropDraft);
    // Anything else only regenerates; a draft stays.
    for (auto signal :
         {&ProjectModel::setupManagerChanged, &ProjectModel::setupChecklistChanged,
          &ProjectModel::welcomeChanged, &ProjectModel::targetChanged, &ProjectModel::metadataChanged})
        connect(&m_model, signal, this, &XMLInspector::refresh);

    refresh();
}

Domain XMLInspector::currentDomain() const {
    return m_model.activeTab() == ProductTab::setupManager ? Domain::setupManager : m_editor.xmlDomain();
}

InspectorFormat XMLInspector::format() const {
    return InspectorFormatSetting::shared().current();
}

QString XMLInspector::generated() const {
    const Domain domain = currentDomain();
    const InspectorFormat shownFormat = format();
    const ConfigDict& configuration = m_model.configuration(domain);
    // Comparing is cheap where nothing changed: unchanged values share their storage.
    if (m_generated.valid && m_generated.domain == domain && m_generated.format == shownFormat &&
        m_generated.configuration == configuration)
        return m_generated.text;
    m_generated.previous = m_generated.text;
    m_generated.text = m_maker.make(configuration, domain, shownFormat);
    m_generated.change = m_maker.lastChange();
    m_generated.domain = domain;
    m_generated.format = shownFormat;
    m_generated.configuration = configuration;
    m_generated.valid = true;
    return m_generated.text;
}

bool XMLInspector::isEdited() const {
    return m_draft && *m_draft != generated();
}

QString XMLInspector::shownText() const {
    return m_draft ? *m_draft : generated();
}

void XMLInspector::apply() {
    if (!m_draft)
        return;
    const Domain domain = currentDomain();
    ConfigDict parsed;
    try {
        parsed = parseDraft(*m_draft, format(), domain);
    } catch (const UserFacingError& failure) {
        m_parseError = failure.message();
        refresh();
        return;
    }
    m_model.setConfiguration(domain, parsed);
    m_draft.reset();
    m_parseError.reset();
    m_editor.clearSelection();
    refresh();
}

void XMLInspector::revert() {
    dropDraft();
}

void XMLInspector::dropDraft() {
    m_draft.reset();
    m_parseError.reset();
    refresh();
}

void XMLInspector::copyXML() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(shownText());
    m_copied = true;
    const quint64 generation = ++m_copyGeneration;
    Scheduler::after(copyConfirmationMs, this, [this, generation] {
        if (generation != m_copyGeneration) // a later copy restarted the confirmation
            return;
        m_copied = false;
        refresh();
    });
    refresh();
}

bool XMLInspector::findNavigatorAvailable() {
    return false;
}

void XMLInspector::find() {
    fillAll(); // a find searches the document
    if (Defaults::legacyFind.value() || !findNavigatorAvailable()) {
        XMLFindBar::showLegacyFindBar();
        return;
    }
    m_showFind = !m_showFind;
    m_findButton->setActive(m_showFind);
    if (m_showFind)
        XMLFindBar::of(m_text)->present();
    else
        XMLFindBar::of(m_text)->hide();
}

void XMLInspector::refresh() {
    const bool onManager = m_model.activeTab() == ProductTab::setupManager;
    const QString raw = rawValue(format());
    const QString text = generated();
    const bool edited = m_draft && *m_draft != text;

    m_fileTitle->setVisible(onManager);
    m_fileTitle->setText(format() == InspectorFormat::json ? QStringLiteral("com.jamf.setupmanager.json")
                                                           : QStringLiteral("com.jamf.setupmanager.plist"));
    m_domainPicker->setVisible(!onManager);
    m_domainPicker->setCurrent(m_editor.xmlDomain() == Domain::welcome ? 1 : 0);

    if (m_parseError)
        m_status->setState(QStringLiteral("Error"), Tokens::xmlErrorText());
    else if (edited)
        m_status->setState(QStringLiteral("Edited"), Tokens::xmlEdited());
    else
        m_status->setState(QStringLiteral("In sync"), Tokens::xmlInSync());

    m_applyButton->setVisible(edited);
    m_revertButton->setVisible(edited);
    m_findButton->setToolTip(QStringLiteral("Find in ") + raw + QStringLiteral(" (⌘F)"));
    m_copyButton->setTitle(m_copied ? QStringLiteral("Copied ✓") : QStringLiteral("Copy ") + raw);

    m_errorBanner->setVisible(m_parseError.has_value());
    m_errorBanner->setText(m_parseError.value_or(QString()));

    const QString& shown = m_draft ? *m_draft : text;
    // Where the shown text is the one made before, the maker knows where the new one
    // differs, which spares comparing megabytes.
    const std::optional<InspectorText::Change> change =
        !m_draft && m_generated.change && m_shown.isSharedWith(m_generated.previous) ? m_generated.change
                                                                                     : std::nullopt;
    m_generated.previous = QString();
    if (change) {
        if (!change->same)
            showText(shown, change->prefix, change->suffix);
    } else if (!m_shown.isSharedWith(shown) && m_shown != shown) {
        showText(shown);
    }

    m_formatSwitch->setCurrent(int(allInspectorFormats().indexOf(format())));
    m_caption->setText(QStringLiteral("Edits here update the UI — click Apply. UI edits regenerate the ") +
                       raw + QStringLiteral("."));
    layoutHeader();
}

namespace {

// Characters that toPlainText() gives back as another character (or that a
// document stores as a block end), so a document holding them is not a plain
// copy of its text.
bool isChanged(char16_t c) {
    return c == u'\r' || c == 0x00a0 || c == 0x2028 || c == 0x2029 || c == 0xfdd0 || c == 0xfdd1;
}

bool holdsChanged(QStringView text) {
    const auto* s = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype n = text.size();
    qsizetype i = 0;
#if defined(__SSE2__)
    // The generated text is nearly all ASCII: eight units at a time, none of them a
    // carriage return or at U+00A0 or above, are passed over together.
    const __m128i cr = _mm_set1_epi16(short(u'\r'));
    const __m128i belowNbsp = _mm_set1_epi16(short(0x9f));
    for (; n - i >= 8; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i flagged = _mm_or_si128(_mm_cmpeq_epi16(v, cr), _mm_subs_epu16(v, belowNbsp));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(flagged, _mm_setzero_si128())) == 0xffff)
            continue;
        for (qsizetype k = i; k < i + 8; ++k)
            if (isChanged(s[k]))
                return true;
    }
#endif
    for (; i < n; ++i)
        if (isChanged(s[i]))
            return true;
    return false;
}

// How many units two texts share at their start (at most n), compared a block at a time.
qsizetype commonPrefix(const char16_t* a, const char16_t* b, qsizetype n) {
    constexpr qsizetype block = 256;
    qsizetype i = 0;
    while (n - i >= block && std::memcmp(a + i, b + i, block * sizeof(char16_t)) == 0)
        i += block;
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

// How many units two texts that end before aEnd and bEnd share at their end (at most n).
qsizetype commonSuffix(const char16_t* aEnd, const char16_t* bEnd, qsizetype n) {
    constexpr qsizetype block = 256;
    qsizetype i = 0;
    while (n - i >= block && std::memcmp(aEnd - i - block, bEnd - i - block, block * sizeof(char16_t)) == 0)
        i += block;
    while (i < n && aEnd[-1 - i] == bEnd[-1 - i])
        ++i;
    return i;
}

// The document's plain text as toPlainText() gives it, for text taken from the document.
void asPlainText(QString& text) {
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        if (u == 0x2029 || u == 0x2028 || u == 0xfdd0 || u == 0xfdd1)
            c = QLatin1Char('\n');
        else if (u == 0x00a0)
            c = QLatin1Char(' ');
    }
}

// Where a piece of the text that starts at `from` and holds about `size` units ends: after a line.
qsizetype pieceEnd(const QString& text, qsizetype from, qsizetype size) {
    if (text.size() - from <= size)
        return text.size();
    const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), from + size);
    return lineEnd < 0 ? text.size() : lineEnd + 1;
}

// The first piece of a new text is set at once and covers any panel's height; the rest
// follows a piece per turn of the event loop, so a large project's window shows without
// waiting for megabytes of text to be laid into the editor.
constexpr qsizetype firstPiece = 16 * 1024;
constexpr qsizetype laterPiece = 64 * 1024;

} // namespace

void XMLInspector::textEdited() {
    if (m_settingText)
        return;
    if (m_shownStale) {
        // The document reported a change that does not add up: read back what it holds.
        const QString rest = m_shown.mid(m_filled);
        m_shown = m_text->toPlainText();
        m_filled = m_shown.size();
        m_shown += rest;
        m_shownIsExact = false;
        m_shownStale = false;
    }
    m_draft = m_shown;
    m_parseError.reset();
    refresh();
}

void XMLInspector::contentsChanged(int position, int removed, int added) {
    if (m_settingText || m_shownStale)
        return;
    // A keystroke changes a few characters of megabytes: the same change is made to
    // m_shown, so the whole text never has to be read back from the document.
    QTextDocument* document = m_text->document();
    const int end = document->characterCount() - 1;
    // The document may report a wider change than it made (up to its final block end).
    const qsizetype from = std::min<qsizetype>(position, m_filled);
    const qsizetype gone = std::min<qsizetype>(removed, m_filled - from);
    const qsizetype put = std::min<qsizetype>(position + added, end) - std::min<qsizetype>(position, end);
    if (from != position || m_filled - gone + put != end) {
        m_shownStale = true;
        return;
    }
    // A change of all the document holds (a new text set whole) leaves nothing to lay in after it.
    if (from == 0 && gone == m_filled) {
        m_shown.truncate(m_filled);
        m_fill->stop();
    }
    QTextCursor typed(document);
    typed.setPosition(int(from));
    typed.setPosition(int(from + put), QTextCursor::KeepAnchor);
    QString text = typed.selectedText();
    // What was typed or pasted may hold a character the document keeps apart from its plain text.
    for (QChar c : text)
        if (c.unicode() != 0x2029 && isChanged(c.unicode())) // 2029: the block ends themselves
            m_shownIsExact = false;
    asPlainText(text);
    // textEdited takes the draft from m_shown right after this: letting go of the
    // old one first spares copying megabytes to change a few characters.
    if (m_draft && m_draft->isSharedWith(m_shown))
        m_draft.reset();
    m_shown.replace(from, gone, text);
    m_filled += put - gone;
}

void XMLInspector::showText(const QString& text, qsizetype samePrefix, qsizetype sameSuffix) {
    m_settingText = true;
    QTextDocument* document = m_text->document();
    const qsizetype oldSize = m_shown.size();
    const qsizetype newSize = text.size();
    const auto* was = reinterpret_cast<const char16_t*>(m_shown.constData());
    const auto* now = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype common = std::min(oldSize, newSize);
    // The document holds m_shown up to m_filled, position for position, when it is exact.
    const qsizetype head = std::min(samePrefix, common);
    const qsizetype prefix =
        m_shownIsExact ? std::min(head + commonPrefix(was + head, now + head, common - head), m_filled) : 0;
    const qsizetype tail = std::min(sameSuffix, common - prefix);
    const qsizetype suffix =
        tail + commonSuffix(was + oldSize - tail, now + newSize - tail, common - prefix - tail);
    const QStringView middle = QStringView(text).mid(prefix, newSize - prefix - suffix);
    // What changed lies in what the document holds already (all of it, once laid in):
    // the rest of what it holds is the new text's too, shifted by the change.
    const bool changeIsHeld = oldSize - suffix <= m_filled;
    // What is replaced is as setPlainText leaves it: no undo history, the cursor
    // at the start, scrolled to the top.
    const auto replace = [&](qsizetype from, qsizetype to, QStringView with) {
        document->setUndoRedoEnabled(false);
        QTextCursor cursor(document);
        cursor.setPosition(int(from));
        cursor.setPosition(int(to), QTextCursor::KeepAnchor);
        cursor.insertText(with.toString());
        document->setUndoRedoEnabled(true);
    };
    if (m_shownIsExact && changeIsHeld && middle.size() <= laterPiece && !holdsChanged(middle)) {
        // Only the stretch that differs is replaced.
        replace(prefix, oldSize - suffix, middle);
        m_shown = text;
        m_filled += newSize - oldSize;
    } else if (m_shownIsExact && !holdsChanged(QStringView(text).mid(prefix))) {
        // The document keeps the start both texts share; the rest is laid in piece by piece.
        const qsizetype first = std::max(prefix, pieceEnd(text, 0, firstPiece));
        replace(prefix, m_filled, QStringView(text).mid(prefix, first - prefix));
        m_shown = text;
        m_filled = first;
    } else if (!holdsChanged(text)) {
        const qsizetype first = pieceEnd(text, 0, firstPiece);
        m_text->setPlainText(text.left(first));
        m_shown = text;
        m_filled = first;
        m_shownIsExact = true;
    } else {
        m_text->setPlainText(text);
        m_shownIsExact = false;
        m_shown = m_text->toPlainText();
        m_filled = m_shown.size();
    }
    m_text->setTextCursor(QTextCursor(document));
    m_text->horizontalScrollBar()->setValue(0);
    m_text->verticalScrollBar()->setValue(0);
    m_shownStale = false;
    m_settingText = false;
    if (m_filled < m_shown.size())
        m_fill->start();
}

void XMLInspector::fillPiece() {
    if (m_filled >= m_shown.size())
        return;
    m_settingText = true;
    const qsizetype to = pieceEnd(m_shown, m_filled, laterPiece);
    QTextDocument* document = m_text->document();
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(m_shown.mid(m_filled, to - m_filled));
    document->setUndoRedoEnabled(undo);
    m_filled = to;
    m_settingText = false;
    if (m_filled < m_shown.size())
        m_fill->start();
}

void XMLInspector::fillAll() {
    while (m_filled < m_shown.size())
        fillPiece();
    m_fill->stop();
}

bool XMLInspector::eventFilter(QObject* watched, QEvent* event) {
    // The editor's find bar is made the first time anyone asks for it (the find button,
    // Edit > Find); it is polished before it first shows, and from then on the magnifying
    // glass shows the accent for as long as the bar is up.
    if (event->type() == QEvent::ChildPolished && watched == m_text && !m_findBarWatched) {
        if (auto* bar = qobject_cast<XMLFindBar*>(static_cast<QChildEvent*>(event)->child())) {
            m_findBarWatched = true;
            connect(bar, &XMLFindBar::presentedChanged, m_findButton, &InspectorFindButton::setActive);
        }
    }
    // Whatever the user does to the text acts on all of it; the menu's text commands
    // reach the editor only once it has the focus.
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::Drop:
    case QEvent::ContextMenu:
        fillAll();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void XMLInspector::layoutHeader() {
    const int needed = m_titleRow->sizeHint().width() + 4 + m_buttonRow->sizeHint().width() + 8 + 24;
    const bool twoRows = width() > 0 && needed > width();
    if (twoRows == m_twoRowHeader && m_header->layout()->contentsMargins().left() == 12)
        return;
    m_twoRowHeader = twoRows;
    if (twoRows) {
        m_headerRows->setDirection(QBoxLayout::TopToBottom);
        m_headerRows->setContentsMargins(12, 8, 12, 8);
        m_headerRows->setAlignment(m_buttonRow, Qt::AlignRight);
        m_header->setMinimumHeight(0);
        m_header->setMaximumHeight(QWIDGETSIZE_MAX);
    } else {
        m_headerRows->setDirection(QBoxLayout::LeftToRight);
        m_headerRows->setContentsMargins(12, 0, 12, 0);
        m_headerRows->setAlignment(m_buttonRow, Qt::AlignRight | Qt::AlignVCenter);
        m_header->setFixedHeight(44);
    }
}

void XMLInspector::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutHeader();
}

void XMLInspector::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), Tokens::xmlPanel());
}

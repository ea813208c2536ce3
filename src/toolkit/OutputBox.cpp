/*
 * Shows a text through an optional search filter and gives the same filtered text to the
 * clipboard, a Desktop file or the scratchpad. The setters store into m_options, and those that
 * affect the view call refresh, which works out the button states, the colour and the text on
 * display. Copy and save call shownText again instead of reading the view, so the messages shown
 * in place of output are never copied or saved. Each of these actions reports through setStatus,
 * which feeds the small status widget beside the buttons.
 */
#include "toolkit/OutputBox.h"

#include "exec/Exporter.h"
#include "look/AppPalette.h"
#include "look/LookButton.h"
#include "look/Symbols.h"
#include "look/Tokens.h"
#include "model/Clock.h"
#include "model/TextTrim.h"
#include "model/Uuid.h"
#include "toolkit/ScratchpadSink.h"
#include "toolkit/ToolContext.h"

#include <QClipboard>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QSysInfo>
#include <QVBoxLayout>

// The message of the last action, in one line while it fits, else a green
// check mark that carries the message as its tooltip.
class OutputStatus : public QWidget {
public:
    explicit OutputStatus(QWidget* parent) : QWidget(parent) {
        setFont(Tokens::help());
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    void setMessage(const QString& message) {
        m_message = message;
        setToolTip(message);
        // The size hint depends on the message, so the layout has to be told to ask for it again.
        updateGeometry();
        update();
    }
    // Compares the width the layout granted with the width the text needs. It is asked at each
    // paint, so the choice between text and symbol follows a resize.
    bool showsText() const { return width() >= textWidth(); }
    QSize sizeHint() const override { return {textWidth(), 16}; }
    // The width of 14 is the side of the symbol drawn in paintEvent: the layout may squeeze the
    // message down to the symbol, but no further.
    QSize minimumSizeHint() const override { return {14, 16}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (showsText()) {
            p.setPen(Tokens::xmlCaption());
            p.drawText(rect(), Qt::AlignVCenter | Qt::AlignRight | Qt::TextSingleLine, m_message);
        } else {
            const int s = 14;
            p.drawPixmap(QPointF(width() - s, (height() - s) / 2.0),
                         Symbols::pixmap(QStringLiteral("checkmark.circle.fill"), s, Tokens::success(),
                                         devicePixelRatioF()));
        }
    }

private:
    int textWidth() const { return QFontMetrics(font()).horizontalAdvance(m_message) + 1; }
    QString m_message;
};

namespace {
const QString entrySeparator = QStringLiteral("\n\n");

// Any character that is not a letter or digit starts a new word, and the rest of each word is
// lowered: "INSTALLED apps-v2" becomes "Installed Apps-V2". A leading digit counts as the word's
// start, so "2nd" keeps its small n.
QString capitalisedWords(const QString& s) {
    QString out;
    out.reserve(s.size());
    bool wordStart = true;
    for (const QChar c : s) {
        if (c.isLetterOrNumber()) {
            out += wordStart ? c.toUpper() : c.toLower();
            wordStart = false;
        } else {
            out += c;
            wordStart = true;
        }
    }
    return out;
}

// The locale's abbreviated date ("Dec 31, 2026") and short time.
QString stamp(const QDateTime& when) {
    const QLocale locale;
    // For US English "dddd, MMMM d, yyyy" is cut to "MMM d, yyyy". Only a weekday followed by a
    // space, or by a comma and a space, is removed.
    QString dateFormat = locale.dateFormat(QLocale::LongFormat);
    dateFormat.remove(QStringLiteral("dddd, ")).remove(QStringLiteral("dddd "));
    dateFormat.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    const QDateTime local = when.toLocalTime();
    return locale.toString(local.date(), dateFormat) + QStringLiteral(", ") +
           locale.toString(local.time(), QLocale::ShortFormat);
}

LookButton* actionButton(const QString& text, const QString& tip, QWidget* parent) {
    auto* b = new LookButton(text, LookButton::Style::bordered, LookButton::Size::small, parent);
    b->setToolTip(tip);
    return b;
}
} // namespace

// The other constructor builds the whole box first. That order works because the title and the
// scratchpad are read only when an action runs. A context without a tool id leaves m_toolTitle
// unset, so the caption names the source. The scratchpad is borrowed, not owned, and must outlive
// its use here.
OutputBox::OutputBox(const ToolContext& context, const Options& options, QWidget* parent)
    : OutputBox(options, parent) {
    if (!context.tool.id.isEmpty())
        m_toolTitle = context.tool.title;
    m_scratchpad = context.scratchpad;
}

OutputBox::OutputBox(const Options& options, QWidget* parent) : QWidget(parent), m_options(options) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The panel is dark in either appearance, so everything in it draws as on a dark
    // window: its search field, buttons and scroll bar.
    setPalette(AppPalette::darkPanel());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(12, 8, 12, 8);
    top->setSpacing(8);
    QFont captionFont = Tokens::eyebrow();
    captionFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.44);
    m_caption = new QLabel(this);
    m_caption->setFont(captionFont);
    m_caption->setStyleSheet(QStringLiteral("color: %1;").arg(Tokens::xmlCaption().name()));
    m_caption->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    top->addWidget(m_caption);

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("output.search"));
    m_search->setPlaceholderText(QStringLiteral("Search"));
    m_search->setToolTip(QStringLiteral(
        "Shows only the entries that contain this text: a name, bundle ID, Team ID or status."));
    m_search->setFont(Tokens::system(11));
    m_search->setFixedHeight(19);
    m_search->setMinimumWidth(160);
    m_search->setMaximumWidth(240);
    m_search->setClearButtonEnabled(false);
    top->addWidget(m_search);
    top->addStretch(1);

    m_statusView = new OutputStatus(this);
    m_statusView->hide();
    top->addWidget(m_statusView);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    m_copy = actionButton(QStringLiteral("Copy"),
                          QStringLiteral("Copies everything shown in this panel to the clipboard."), this);
    m_saveDesktop =
        actionButton(QStringLiteral("Save to Desktop"),
                     QStringLiteral("Saves what this panel shows as a file on your Desktop."), this);
    m_saveScratchpad = actionButton(
        QStringLiteral("Save to Scratchpad"),
        QStringLiteral("Keeps a copy in the Scratchpad (toolbar) with your notes for this ticket."), this);
    m_saveScratchpad->setObjectName(QStringLiteral("output.saveToScratchpad"));
    buttons->addWidget(m_copy);
    buttons->addWidget(m_saveDesktop);
    buttons->addWidget(m_saveScratchpad);
    top->addLayout(buttons);
    column->addLayout(top);

    // A plain child widget does not paint its Window colour by itself, hence the auto-fill flag
    // together with the palette.
    auto* divider = new QWidget(this);
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    QPalette dp = divider->palette();
    dp.setColor(QPalette::Window, Tokens::xmlDivider());
    divider->setPalette(dp);
    column->addWidget(divider);

    m_view = new QPlainTextEdit(this);
    m_view->setReadOnly(true);
    // Comes after setReadOnly, which resets these flags to mouse selection alone; the keyboard
    // would otherwise not be able to select text.
    m_view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setFont(Tokens::mono());
    m_view->document()->setDocumentMargin(12);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_view->setMinimumHeight(220);
    m_view->setMaximumHeight(420);
    m_view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Together with the transparent Base colour set in refresh, this lets the rounded panel drawn
    // by paintEvent show through.
    m_view->viewport()->setAutoFillBackground(false);
    column->addWidget(m_view);

    connect(m_search, &QLineEdit::textChanged, this, &OutputBox::refresh);
    connect(m_copy, &QPushButton::clicked, this, &OutputBox::copy);
    connect(m_saveDesktop, &QPushButton::clicked, this, &OutputBox::saveToDesktop);
    connect(m_saveScratchpad, &QPushButton::clicked, this, &OutputBox::saveToScratchpad);

    m_caption->setText(m_options.caption.toUpper());
    m_search->setVisible(m_options.searchable);
    // Has to come last: refresh uses the search field, the three buttons and the view, whose
    // pointers have no value until they are created above.
    refresh();
}

void OutputBox::setText(const QString& text) {
    if (text == m_options.text)
        return;
    m_options.text = text;
    refresh();
}

// Needs no refresh, as the name is read only at the moment of saving.
void OutputBox::setFileName(const QString& fileName) {
    m_options.fileName = fileName;
}

void OutputBox::setEmptyMessage(const QString& message) {
    m_options.emptyMessage = message;
    refresh();
}

void OutputBox::setCaption(const QString& caption) {
    m_options.caption = caption;
    m_caption->setText(caption.toUpper());
}

// Hiding the field keeps its text, but shownText then ignores it and the full output returns.
// Showing the field again applies the old query once more.
void OutputBox::setSearchable(bool searchable) {
    m_options.searchable = searchable;
    m_search->setVisible(searchable);
    refresh();
}

QString OutputBox::query() const {
    return m_search->text();
}

QString OutputBox::shownText() const {
    return filter(m_options.text, m_options.searchable ? m_search->text() : QString());
}

// The query is matched as plain text, and a match anywhere keeps the whole entry:
// "Safari\n1.0\n\nMail\n2.0" with " MAIL " gives "Mail\n2.0". A third line feed in a row stays at
// the head of the next entry. No match gives an empty string, which refresh takes as its cue to
// disable the buttons.
QString OutputBox::filter(const QString& text, const QString& query) {
    const QString q = trimmedSpacesAndTabs(query);
    if (q.isEmpty())
        return text;
    QStringList kept;
    for (const QString& entry : text.split(entrySeparator))
        if (entry.contains(q, Qt::CaseInsensitive))
            kept.append(entry);
    return kept.join(entrySeparator);
}

// A title that is present wins even when it is empty; the caption is used only without one.
QString OutputBox::sourceName(const std::optional<QString>& toolTitle, const QString& caption) {
    return toolTitle ? *toolTitle : capitalisedWords(caption);
}

QString OutputBox::desktopText(const QString& source, const QDateTime& when, const QString& hostName,
                               const QString& shown) {
    const QString sep = QStringLiteral(" · ");
    const QString host = hostName.isEmpty() ? QStringLiteral("this Mac") : hostName;
    return QStringLiteral("Tessellon · Brisvale\n") + source + sep + stamp(when) + sep + host +
           QStringLiteral("\n\n") + shown;
}

QString OutputBox::desktopXmlText(const QString& source, const QDateTime& when, const QString& hostName,
                                  const QString& shown) {
    // Passing no text leaves just the header, and trimming drops its trailing blank line. The
    // replacement below has to loop because one pass can leave a new pair: "---" becomes "- --",
    // and only the second pass gives "- - -".
    QString header = desktopText(source, when, hostName, QString()).trimmed();
    // "--" may not appear inside a comment.
    while (header.contains(QLatin1String("--")))
        header.replace(QLatin1String("--"), QLatin1String("- -"));
    const QString comment = QStringLiteral("<!--\n") + header + QStringLiteral("\n-->\n");
    // An XML declaration must be the very first thing in a document, so the comment goes in after
    // the line that holds it.
    if (shown.startsWith(QLatin1String("<?xml"))) {
        const qsizetype end = shown.indexOf(QLatin1Char('\n'));
        if (end >= 0)
            return shown.left(end + 1) + comment + shown.mid(end + 1);
    }
    return comment + shown;
}

QString OutputBox::currentSource() const {
    return sourceName(m_toolTitle, m_options.caption);
}

void OutputBox::copy() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(shownText());
    setStatus(QStringLiteral("Copied"));
}

// bareDocument is tested first and so wins when xmlDocument is set too.
void OutputBox::saveToDesktop() {
    const QString text =
        m_options.bareDocument ? shownText()
        : m_options.xmlDocument
            ? desktopXmlText(currentSource(), Clock::now(), QSysInfo::machineHostName(), shownText())
            : desktopText(currentSource(), Clock::now(), QSysInfo::machineHostName(), shownText());
    const Exporter::Saved saved = Exporter::saveToDesktop(m_options.fileName, text);
    setStatus(saved ? saved.savedText() : saved.failureText(QStringLiteral("Could not write to")));
}

void OutputBox::saveToScratchpad() {
    if (!m_scratchpad)
        return;
    // Keeps the filtered text without a header, since source and time have fields of their own. A
    // fresh UUID each time gives two saves of the same text different ids.
    m_scratchpad->keep(
        ScratchOutput{Uuid::make(), m_options.fileName, currentSource(), shownText(), Clock::now()});
    setStatus(QStringLiteral("Saved to Scratchpad"));
}

// The widget starts hidden and appears with the first message, which stays until the next action
// replaces it.
void OutputBox::setStatus(const QString& message) {
    m_status = message;
    m_statusView->setMessage(message);
    m_statusView->show();
}

void OutputBox::refresh() {
    const QString shown = shownText();
    // Looks at the whole output, not the filtered one. A search that matches nothing therefore
    // leaves the field enabled, so the user can still change the query.
    const bool hasText = !m_options.text.isEmpty();
    m_search->setEnabled(hasText);
    for (LookButton* b : {m_copy, m_saveDesktop, m_saveScratchpad})
        b->setEnabled(!shown.isEmpty());

    QString display;
    QColor colour = Tokens::xmlCaption();
    if (!shown.isEmpty()) {
        display = shown;
        colour = Tokens::xmlText();
    } else if (hasText) {
        display = QStringLiteral("Nothing matches “") + m_search->text() + QStringLiteral("”.");
    } else {
        display = m_options.emptyMessage;
    }
    // A palette, not a style sheet: a styled view would hand its scroll bars the
    // application's light palette instead of the panel's.
    QPalette palette = m_view->palette();
    palette.setColor(QPalette::Text, colour);
    palette.setColor(QPalette::Base, Qt::transparent);
    m_view->setPalette(palette);
    // Setting the text again would reset the selection and the scroll position, so an unchanged
    // display is left alone.
    if (m_view->toPlainText() != display)
        m_view->setPlainText(display);
}

void OutputBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Tokens::xmlPanel());
    p.drawRoundedRect(QRectF(rect()), 14, 14);
}

#pragma once

#include <QDateTime>
#include <QWidget>

#include <optional>

class LookButton;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class OutputStatus;
class ScratchpadSink;
struct ToolContext;

// The dark panel in which a tool shows command output and reports: selectable
// monospaced text under a caption, an optional search that narrows it to the
// matching entries (runs of text between blank lines), and copy, save to
// Desktop and save to scratchpad, each of exactly what the panel shows.
class OutputBox : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString text;
        QString fileName;     // the whole Desktop file name, e.g. "apps-2026-12-31.txt"
        QString emptyMessage; // shown while there is no output
        QString caption;
        bool searchable = false;
        // The text is a property-list document: the saved file keeps its header in a
        // comment after the XML declaration, so it stays a valid property list.
        bool xmlDocument = false;
        // The text is a whole document of its own (a profile, a JSON file): the saved
        // file holds exactly the shown text, with no header, so it opens as what it is.
        bool bareDocument = false;
    };
    // Outside a tool page: no tool names the saved files, and there is no scratchpad.
    explicit OutputBox(const Options& options, QWidget* parent = nullptr);
    // On a tool page: saved files name the page's tool, "Save to Scratchpad" keeps
    // the output in the context's scratchpad.
    OutputBox(const ToolContext& context, const Options& options, QWidget* parent = nullptr);

    // The tool page owns the output; the box keeps only its search and status.
    void setText(const QString& text);
    void setFileName(const QString& fileName);
    void setEmptyMessage(const QString& message);
    void setCaption(const QString& caption);
    void setSearchable(bool searchable);

    QString text() const { return m_options.text; }
    QString query() const;
    // The entries of the output that the search keeps; what copy and save use.
    QString shownText() const;
    std::optional<QString> status() const { return m_status; }

    // The entries of `text` (split at every two line feeds in a row) that
    // contain `query` trimmed of spaces and tabs, ignoring case, joined by a
    // blank line; `text` unchanged when the query is blank.
    static QString filter(const QString& text, const QString& query);
    // The saving tool's name: the current tool's title, else the caption
    // with every word capitalised.
    static QString sourceName(const std::optional<QString>& toolTitle, const QString& caption);
    // The Desktop file: two header lines, an empty line, then the shown text.
    static QString desktopText(const QString& source, const QDateTime& when, const QString& hostName,
                               const QString& shown);
    // The same header as an XML comment after the document's declaration line.
    static QString desktopXmlText(const QString& source, const QDateTime& when, const QString& hostName,
                                  const QString& shown);

    void copy();
    void saveToDesktop();
    void saveToScratchpad();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString currentSource() const;
    void setStatus(const QString& message);
    void refresh();

    Options m_options;
    std::optional<QString> m_toolTitle;
    ScratchpadSink* m_scratchpad = nullptr;
    std::optional<QString> m_status;
    QLabel* m_caption;
    QLineEdit* m_search;
    OutputStatus* m_statusView;
    LookButton* m_copy;
    LookButton* m_saveDesktop;
    LookButton* m_saveScratchpad;
    QPlainTextEdit* m_view;
};

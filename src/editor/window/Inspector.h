#pragma once

#include "editor/core/InspectorFormat.h"
#include "editor/core/InspectorText.h"
#include "model/ConfigDict.h"
#include "model/Domain.h"

#include <QString>
#include <QWidget>

#include <optional>

class EditorState;
class InspectorDarkButton;
class InspectorFindButton;
class InspectorSegments;
class InspectorStatusPill;
class ProjectModel;
class QBoxLayout;
class QLabel;
class QPlainTextEdit;
class QTimer;

// The side panel that shows one domain's configuration as the plain export
// writes it, in XML or JSON, and takes edited text back into the project.
// The generated text follows every change of the model until the user types,
// and then the typed draft stays until it is applied, reverted, or the format,
// tab or shown domain changes. It is made again only when the shown domain's
// configuration, the domain or the format differ from what it was made from,
// and a new text replaces only the stretch of the shown one that changed.
class XMLInspector : public QWidget {
    Q_OBJECT
public:
    XMLInspector(ProjectModel& model, EditorState& editor, QWidget* parent = nullptr);

    Domain currentDomain() const;
    InspectorFormat format() const;
    QString generated() const;
    bool isEdited() const;
    const std::optional<QString>& draft() const { return m_draft; }
    const std::optional<QString>& parseError() const { return m_parseError; }
    bool copied() const { return m_copied; }
    QString shownText() const;

    // Takes the draft into the model; a failure keeps the draft and shows why.
    void apply();
    void revert();
    void copyXML();
    void find();

    // The system's find navigator exists only on newer Macs; elsewhere the
    // classic find bar is used.
    static bool findNavigatorAvailable();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void dropDraft();
    void refresh();
    void layoutHeader();
    // `samePrefix` and `sameSuffix`: units the text is known to share with the
    // one shown at its start and end.
    void showText(const QString& text, qsizetype samePrefix = 0, qsizetype sameSuffix = 0);
    void textEdited();
    void contentsChanged(int position, int removed, int added);
    void fillPiece();
    void fillAll();

    // The last text made, and what it was made from.
    struct Generated {
        Domain domain = Domain::setupManager;
        InspectorFormat format = InspectorFormat::xml;
        ConfigDict configuration;
        QString text;
        bool valid = false;
        // The text made before it and how the two differ, while that is known.
        QString previous;
        std::optional<InspectorText::Change> change;
    };

    ProjectModel& m_model;
    EditorState& m_editor;
    mutable InspectorText m_maker;
    mutable Generated m_generated;
    std::optional<QString> m_draft;
    // The editor's text as toPlainText() gives it, kept so nothing has to read it back.
    // A large text is laid into the editor piece by piece: the document holds the
    // first m_filled units, and the rest follows on later turns of the event loop.
    QString m_shown;
    qsizetype m_filled = 0;
    // Whether the document holds exactly that, line feeds as block ends: false once
    // it may hold a character that toPlainText() turns into another one.
    bool m_shownIsExact = true;
    // The document reported a change m_shown could not follow; it is read back.
    bool m_shownStale = false;
    QTimer* m_fill;
    std::optional<QString> m_parseError;
    bool m_copied = false;
    quint64 m_copyGeneration = 0;
    bool m_showFind = false;
    bool m_findBarWatched = false;
    bool m_settingText = false;
    bool m_twoRowHeader = false;

    QWidget* m_header;
    QBoxLayout* m_headerRows;
    QWidget* m_titleRow;
    QWidget* m_buttonRow;
    QLabel* m_fileTitle;
    InspectorSegments* m_domainPicker;
    InspectorStatusPill* m_status;
    InspectorDarkButton* m_applyButton;
    InspectorDarkButton* m_revertButton;
    InspectorFindButton* m_findButton;
    InspectorDarkButton* m_copyButton;
    QLabel* m_errorBanner;
    QPlainTextEdit* m_text;
    InspectorSegments* m_formatSwitch;
    QLabel* m_caption;
};

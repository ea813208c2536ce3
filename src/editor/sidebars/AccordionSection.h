#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class EditorState;
class QPushButton;
class QVBoxLayout;
class ToneLabel;

// One collapsible section of a sidebar: a header ("section." + key) with a
// chevron and the title, the content while open, and a divider. Which section
// is open lives in the window's EditorState as one string, so opening one
// closes the others and a jump from elsewhere (the preflight sheet) opens it.
// The content is built only while the section is open.
class AccordionSection : public QWidget {
    Q_OBJECT
public:
    using Content = std::function<QWidget*(QWidget* parent)>;
    // The string that names the open section, and its change signal.
    struct OpenKey {
        std::function<QString()> read;
        std::function<void(const QString&)> write;
        std::function<void(QObject* receiver, std::function<void()> changed)> observe;
    };

    // Bound to EditorState::openSetupManagerSection.
    AccordionSection(const QString& title, const QString& key, EditorState& editor, Content content,
                     QWidget* parent = nullptr);
    AccordionSection(const QString& title, const QString& key, OpenKey openKey, Content content,
                     QWidget* parent = nullptr);
    // Bound to EditorState::openChecklistSection.
    static OpenKey checklistKey(EditorState& editor);
    static OpenKey setupManagerKey(EditorState& editor);

    const QString& key() const { return m_key; }
    bool isOpen() const;
    QString title() const;
    void setTitle(const QString& title);
    QPushButton* header() const { return m_header; }
    QWidget* content() const { return m_content; }

private:
    void sync();

    QString m_key;
    OpenKey m_open;
    Content m_build;
    QPushButton* m_header;
    ToneLabel* m_title;
    QVBoxLayout* m_body;
    QWidget* m_content = nullptr;
};

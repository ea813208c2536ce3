#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class DocumentController;
class JamfProConnections;
class QDialog;
class UserDefaults;

class LookButton;
class QVBoxLayout;

// The first window: the product header, the two path cards (Tools, Ondrel),
// up to five recent Ondrel projects, the link to the Jamf Pro connections and
// the version line. It reads the open projects and recents from the document
// controller it is given, asks which of the saved connections it is given a
// recent project works against, and asks its owner for everything it opens.
class HomeView : public QWidget {
    Q_OBJECT
public:
    // The width the window opens at; it may be made wider (never narrower), and
    // its height follows the wrapped text.
    static constexpr int fixedWidth = 760;
    static constexpr int minimumHeight = 560;
    static constexpr int recentsShown = 5;

    HomeView(DocumentController& documents, JamfProConnections& connections, QWidget* parent = nullptr);

    // "Version " + short version + " (" + build + ")" of the application's
    // information dictionary; a missing or non-text value is "0".
    static QString versionText();
    // What the notice under the header says when the settings could not be read at start.
    static QString settingsNoticeText(const UserDefaults& settings);

    // A question the home window asks in a sheet each time it opens, while the
    // factory gives one (the crash-report consent question); none by default.
    using SheetFactory = std::function<QDialog*(QWidget* home)>;
    static void setSheetOnAppear(SheetFactory factory);

    // Reloads the recent projects and the project window to resume.
    void refresh();
    QStringList recents() const { return m_recents; }
    QWidget* resumable() const { return m_resumable.data(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Opens a recent project, first asking for a server when two or more
    // connections are saved.
    void openRecent(const QString& path);

signals:
    void toolsRequested();
    void newProjectRequested();
    void openPanelRequested();
    // Open that project file; the owner closes the home window once it is open.
    void openProjectRequested(const QString& path);
    void settingsRequested();
    void dismissRequested();

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* header();
    QWidget* settingsNotice(const UserDefaults& settings);
    QWidget* card(const QString& symbol, const QColor& tint, const QString& title, const QString& text,
                  QWidget* actions);
    void rebuildRecents();
    void showSheet();

    DocumentController& m_documents;
    JamfProConnections& m_connections;
    QStringList m_recents;
    QPointer<QWidget> m_resumable;
    QWidget* m_recentSection = nullptr;
    QVBoxLayout* m_recentList = nullptr;
    LookButton* m_resume = nullptr;
    bool m_appeared = false;
    // The sheet waits for the first frame (see showEvent).
    bool m_sheetDue = false;
};

#pragma once

#include "toolkit/ToolCatalogue.h"
#include "toolkit/ToolContext.h"
#include "toolkit/ToolInfo.h"

#include <QWidget>

class LookButton;
class QScrollArea;
class QVBoxLayout;
class UserDefaults;

// The frame of every tool page: a breadcrumb back to the gallery, the tool's
// header with its favourite toggle, the collapsible guide, then the page's own
// content, scrolling over the window backdrop. It keeps no state of its own:
// the favourites (Defaults::favoriteTools) and the collapsed guides
// (Defaults::collapsedGuides) live in the user defaults, and every open page
// follows a change to either at once.
class ToolPage : public QWidget {
    Q_OBJECT
public:
    // The page of `context.tool`; its breadcrumb goes to `context.navigator`, and
    // the content's reveal requests (`context.reveal`) scroll this page.
    explicit ToolPage(const ToolContext& context, QWidget* content = nullptr, QWidget* parent = nullptr);

    const ToolInfo& tool() const { return m_tool; }
    // Adds the page's own content below the guide.
    void addContent(QWidget* content);
    QVBoxLayout* contentLayout() const { return m_content; }

    bool isFavorite() const;
    void toggleFavorite();
    bool isGuideOpen() const;
    void setGuideOpen(bool open);

    // Scrolls the content view marked `id` (RevealOnPage::mark) to the top,
    // after the current update; an unknown id leaves the page where it is.
    void reveal(const QString& id);
    QScrollArea* scrollArea() const { return m_scroll; }

    // The favourites while Defaults::favoriteTools has never been written.
    static QStringList defaultFavorites();
    // Whether a tool's guide is open in a stored Defaults::collapsedGuides text.
    static bool guideOpenIn(const QString& collapsedRaw, const QString& id);
    // The stored text after opening or collapsing one guide: every collapsed
    // tool once, in ascending order.
    static QString collapsedAfter(const QString& collapsedRaw, const QString& id, bool open);

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    QString favoritesRaw() const;
    QString collapsedRaw() const;
    void refreshFavorite();
    void refreshGuide();
    void applyTones();

    ToolInfo m_tool;
    ToolNavigator m_navigator;
    UserDefaults& m_defaults;
    const ToolCatalogue& m_catalogue;
    QScrollArea* m_scroll;
    QVBoxLayout* m_content;
    LookButton* m_allTools;
    LookButton* m_favorite;
    LookButton* m_guideToggle;
    QWidget* m_steps;
};

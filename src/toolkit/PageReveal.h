#pragma once

#include <QString>

#include <functional>
#include <memory>

// The way a tool page's content brings one of its parts into sight (a result
// card after a run): the page binds itself here when it is built with the
// content's context; until then, and after the page is gone, asking does nothing.
class PageReveal {
public:
    using Reveal = std::function<void(const QString& id)>;

    void bind(Reveal reveal) { m_reveal = std::move(reveal); }
    // Scrolls the view marked `id` (RevealOnPage::mark) to the top of the page.
    void operator()(const QString& id) const {
        if (m_reveal)
            m_reveal(id);
    }

private:
    Reveal m_reveal;
};

#pragma once

#include "toolkit/PageReveal.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

// Marks on the parts of a tool page's content that can be brought into sight.
namespace RevealOnPage {

// Marks `view` as the part of the page that `id` names.
void mark(QWidget* view, const QString& id);
QString markOf(const QWidget* view);

} // namespace RevealOnPage

// Watches a value of a tool page's content: every later change to a value
// for which `shown` holds reveals the view marked `id`. The value the page
// starts with reveals nothing.
template <typename T> class RevealOnChange {
public:
    RevealOnChange(std::shared_ptr<PageReveal> reveal, QString id, T initial,
                   std::function<bool(const T&)> shown)
        : m_reveal(std::move(reveal)), m_id(std::move(id)), m_value(std::move(initial)),
          m_shown(std::move(shown)) {}

    void update(const T& value) {
        if (value == m_value)
            return;
        m_value = value;
        if (m_reveal && m_shown && m_shown(m_value))
            (*m_reveal)(m_id);
    }

private:
    std::shared_ptr<PageReveal> m_reveal;
    QString m_id;
    T m_value;
    std::function<bool(const T&)> m_shown;
};

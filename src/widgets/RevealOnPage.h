#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

// Lets the content of a tool page bring one of its parts into sight when
// something appears there (a result card after a run). Outside a tool page
// every call does nothing.
namespace RevealOnPage {

// Marks `view` as the part of the page that `id` names.
void mark(QWidget* view, const QString& id);
QString markOf(const QWidget* view);
// Asks the tool page around `from` to scroll the view marked `id` to the top
// of its visible area, after the current update.
void scroll(const QWidget* from, const QString& id);

} // namespace RevealOnPage

// Watches a value of a tool page's content: every later change to a value
// for which `shown` holds reveals the view marked `id`. The value the page
// starts with reveals nothing.
template <typename T> class RevealOnChange {
public:
    RevealOnChange(QWidget* from, QString id, T initial, std::function<bool(const T&)> shown)
        : m_from(from), m_id(std::move(id)), m_value(std::move(initial)), m_shown(std::move(shown)) {}

    void update(const T& value) {
        if (value == m_value)
            return;
        m_value = value;
        if (m_from && m_shown && m_shown(m_value))
            RevealOnPage::scroll(m_from, m_id);
    }

private:
    QPointer<QWidget> m_from;
    QString m_id;
    T m_value;
    std::function<bool(const T&)> m_shown;
};

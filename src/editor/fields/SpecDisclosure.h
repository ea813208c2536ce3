#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class Eyebrow;
class QLabel;
class QPushButton;
class QVBoxLayout;

// A collapsible group of the generated forms: a header ("specDisclosure." +
// title) with a chevron, the title as an eyebrow and a count chip (shown from
// 1), a trailing control at the right end, and, while open, the content on a
// rounded panel. Every new group starts closed; its content is built the first
// time it opens and kept while the group lives.
class SpecDisclosure : public QWidget {
    Q_OBJECT
public:
    using Content = std::function<QWidget*(QWidget* parent)>;

    SpecDisclosure(const QString& title, std::optional<int> count, QWidget* trailing, Content content,
                   QWidget* parent = nullptr);

    bool isOpen() const { return m_open; }
    void setOpen(bool open);
    void setTitle(const QString& title);
    QString title() const { return m_titleText; }
    void setCount(std::optional<int> count);
    // The chip's text, or none while it is hidden.
    std::optional<QString> countText() const;
    QPushButton* toggleButton() const { return m_toggle; }
    // The content, or null until the group was first opened.
    QWidget* content() const { return m_content; }

private:
    QString m_titleText;
    bool m_open = false;
    QPushButton* m_toggle;
    QLabel* m_chip;
    Content m_build;
    QWidget* m_panel;
    QWidget* m_content = nullptr;
};

#pragma once

#include "model/ConfigValue.h"

#include <QFrame>
#include <QString>

#include <functional>
#include <optional>

class ElidedLabel;
class IconSourceView;
class KindBadge;
class QHBoxLayout;
class QPushButton;
class ToneLabel;

// The card of one enrollment action or checklist step in a sidebar's item
// list: move arrows ("itemRow.arrow.chevron.up" / ".down", disabled and faded
// without their callback), the item's icon, title and subtitle, the "⚠ Jamf
// Pro only" line, a kind badge and a remove button ("itemRow.remove." +
// title). A click on the card selects it; an image file dropped on it (local
// files only, by extension) goes to `onDropImage`. The row holds no model
// data: the section hands it a new Data whenever the item changes, and the
// row updates in place.
class ItemRow : public QFrame {
    Q_OBJECT
public:
    struct Data {
        std::optional<ConfigValue> icon{};
        QString fallbackIcon{};
        QString title{};
        QString subtitle{};
        QString badgeText{};
        QString badgeColorHex{};
        bool isSelected = false;
        bool proOnlyWarning = false;
        std::function<void()> onSelect{};
        std::function<void()> onRemove{};
        std::function<void(const QString& filePath)> onDropImage{};
        std::function<void()> onMoveUp{};
        std::function<void()> onMoveDown{};
    };

    explicit ItemRow(Data data, QWidget* parent = nullptr);

    void setData(Data data);
    const Data& data() const { return m_data; }
    bool isDropTargeted() const { return m_dropTargeted; }
    // The border now drawn: accent at 2 while a drop hovers, selection border
    // while selected, card border otherwise.
    QColor borderColor() const;
    qreal borderWidth() const;
    QColor fillColor() const;

    // The first local image file among dropped addresses, or none.
    static std::optional<QString> imageFileAmong(const QList<QUrl>& urls);

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void apply();
    void setDropTargeted(bool on);

    Data m_data;
    bool m_dropTargeted = false;
    QPushButton* m_up;
    QPushButton* m_down;
    IconSourceView* m_icon;
    ElidedLabel* m_title;
    ElidedLabel* m_subtitle;
    ToneLabel* m_warning;
    QHBoxLayout* m_line;
    KindBadge* m_badge = nullptr;
    QPushButton* m_remove;
};

#pragma once

#include <QStringList>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;

// A row of exclusive segments at its ideal size, drawn for the toolbar's dark gradient or
// for a page's card. Reports only the user's choices; setCurrent does not.
class SegmentedPicker : public QWidget {
    Q_OBJECT
public:
    enum class Surface { toolbar, card };

    SegmentedPicker(const QStringList& titles, QWidget* parent = nullptr);
    SegmentedPicker(const QStringList& titles, Surface surface, QWidget* parent = nullptr);

    int current() const;
    void setCurrent(int index);
    // The segment's button, for tests and accessibility.
    QAbstractButton* segment(int index) const;

signals:
    void chosen(int index);

private:
    QButtonGroup* m_group;
};

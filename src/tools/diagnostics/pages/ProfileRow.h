#pragma once

#include "tools/diagnostics/InstalledProfile.h"

#include <QWidget>

#include <functional>

// One installed profile in the Profile viewer's list: name, identifier and payload
// types with its owner and verification badges; the selected row is filled. The
// whole row takes the click.
class ProfileRow : public QWidget {
    Q_OBJECT
public:
    ProfileRow(const InstalledProfile& profile, bool selected, std::function<void()> clicked,
               QWidget* parent = nullptr);

    const InstalledProfile& profile() const { return m_profile; }
    bool isSelected() const { return m_selected; }

    // Every word's first letter in upper case ("not verified" → "Not Verified").
    static QString capitalized(const QString& text);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    InstalledProfile m_profile;
    bool m_selected;
    std::function<void()> m_clicked;
};

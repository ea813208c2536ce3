#pragma once

#include "tools/identity/LocalUser.h"

#include <QWidget>

#include <functional>

class QVBoxLayout;

// One account in the Local users list: full and short name with the role, token and
// volume-owner badges; the selected row is filled and bordered and holds the action
// bar below its header. The whole row takes the click.
class UserRow : public QWidget {
    Q_OBJECT
public:
    UserRow(const LocalUser& user, bool isOwnAccount, bool selected, std::function<void()> clicked,
            QWidget* parent = nullptr);

    const LocalUser& user() const { return m_user; }
    bool isSelected() const { return m_selected; }
    // Puts the selected account's action bar under the header.
    void setActionBar(QWidget* bar);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    LocalUser m_user;
    bool m_selected;
    std::function<void()> m_clicked;
    QVBoxLayout* m_column;
};

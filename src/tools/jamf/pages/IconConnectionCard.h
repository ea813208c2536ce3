#pragma once

#include "look/Card.h"

#include <memory>

class IconConnection;
class LookButton;
class QLineEdit;
class ToneLabel;

// "Jamf Pro connection" of the Icon Uploader: the chooser of the saved connections
// with Add…, Edit… and Test, or the editor of one connection with its secret.
class IconConnectionCard : public Card {
    Q_OBJECT
public:
    explicit IconConnectionCard(std::shared_ptr<IconConnection> connection, QWidget* parent = nullptr);
    ~IconConnectionCard() override;

private:
    void sync();

    std::shared_ptr<IconConnection> m_connection;
    QWidget* m_chooser;
    LookButton* m_edit;
    LookButton* m_test;
    ToneLabel* m_chooserStatus;
    QWidget* m_editor;
    QLineEdit* m_name;
    QLineEdit* m_url;
    QLineEdit* m_clientID;
    QLineEdit* m_secret;
    LookButton* m_delete;
    ToneLabel* m_editorStatus;
};

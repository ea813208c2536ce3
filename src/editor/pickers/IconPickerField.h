#pragma once

#include "IconImageRole.h"
#include "IconPickerModel.h"
#include "PickerContext.h"

#include <QWidget>

class Eyebrow;
class FieldChrome;
class IconPickerCard;
class IconSourceView;
class QVBoxLayout;
class PickButton;

// The editor's control of one image-source key: the title as an eyebrow with a
// "Pick" button, a monospaced text field that shows and edits the value's light
// text ("iconField." + title), a live preview, and under them, while "Pick" is on,
// the picker card. Emptying the text field removes the key (or empties the light
// entry of a light/dark value). Every read and write goes through the binding.
class IconPickerField : public QWidget {
    Q_OBJECT
public:
    IconPickerField(const PickerContext& context, const QString& title, ValueBinding value,
                    const QString& placeholder, IconImageRole role, QWidget* parent = nullptr);

    bool isPickerShown() const { return m_card != nullptr; }
    void setPickerShown(bool shown);
    IconPickerCard* card() const { return m_card; }
    FieldChrome* textField() const { return m_text; }
    IconSourceView* preview() const { return m_preview; }

signals:
    // The card asks for the settings window (the library sheet's "Settings…").
    void settingsRequested();

private:
    void refresh();

    PickerContext m_context;
    QString m_title;
    ValueBinding m_value;
    IconPickerModel m_model;
    IconImageRole m_role;
    QVBoxLayout* m_column;
    PickButton* m_pick;
    FieldChrome* m_text;
    IconSourceView* m_preview;
    IconPickerCard* m_card = nullptr;
};

#include "BoundText.h"

#include "FieldInput.h"
#include "look/FieldChrome.h"

void bindText(FieldChrome* field, ValueBinding value, const QString& title, bool keepEmpty) {
    auto refresh = [field, value] {
        const QString text = value.text();
        if (field->text() != text)
            field->setText(text);
    };
    QObject::connect(field, &QLineEdit::textEdited, field,
                     [field, value, title, keepEmpty](const QString& text) {
                         if (FieldInput::admit(field, title, text))
                             value.setText(text, keepEmpty);
                     });
    value.observe(field, refresh);
    refresh();
}

#include "BoundText.h"

#include "FieldInput.h"
#include "look/FieldChrome.h"

void bindText(FieldChrome* field, ValueBinding value, bool keepEmpty) {
    auto refresh = [field, value] {
        const QString text = value.text();
        if (field->text() != text)
            field->setText(text);
    };
    QObject::connect(field, &QLineEdit::textEdited, field, [field, value, keepEmpty](const QString& text) {
        if (FieldInput::admit(field, value.textKeyPath(), text))
            value.setText(text, keepEmpty);
    });
    value.observe(field, refresh);
    refresh();
}

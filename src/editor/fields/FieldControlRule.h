#pragma once

#include <QString>

class QWidget;
class SpecFieldView;

// Which control edits a documented key, by the key's kind, and where its
// title and documentation link go. Image-source keys take the field that
// PickerFields::iconPickerField gives.
namespace FieldControlRule {

QWidget* control(const SpecFieldView& field, QWidget* parent);

// The placeholder of a real key's default: 5 → "5.0", 0.25 → "0.25".
QString realPlaceholder(const SpecFieldView& field);

} // namespace FieldControlRule

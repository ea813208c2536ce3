#include "SpecFormView.h"

#include "SpecFieldView.h"

#include <QVBoxLayout>

SpecFormView::SpecFormView(Domain domain, ProjectModel& model, const KeySpecList& keys,
                           const PickerContext& pickers, const QStringList& pathPrefix, QWidget* parent)
    : SpecFormView(domain, keys, DictBinding::domain(model, domain), pickers, pathPrefix, parent) {}

SpecFormView::SpecFormView(Domain domain, const KeySpecList& keys, DictBinding root,
                           const PickerContext& pickers, const QStringList& pathPrefix, QWidget* parent)
    : QWidget(parent), m_domain(domain), m_prefix(pathPrefix) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    for (const KeySpec& spec : keys)
        column->addWidget(
            new SpecFieldView(spec, root, pathPrefix + QStringList{spec.key}, domain, pickers, this));
}

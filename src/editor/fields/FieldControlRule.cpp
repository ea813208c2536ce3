#include "FieldControlRule.h"

#include "BoundText.h"
#include "ColorField.h"
#include "ConfigNumberField.h"
#include "ConfigPicker.h"
#include "ConfigTextEditor.h"
#include "ConfigToggle.h"
#include "DictArrayForm.h"
#include "KeyedDictForm.h"
#include "LocalizedTextField.h"
#include "PickerFields.h"
#include "RealNumberField.h"
#include "SpecDisclosure.h"
#include "SpecFieldView.h"
#include "SpecFormView.h"
#include "StringListEditor.h"
#include "StringOrArrayEditor.h"
#include "look/FieldChrome.h"
#include "look/HelpText.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using Case = KeySpec::Kind::Case;

// A control with the docs link laid over its top-right corner.
class ControlWithDocsLink : public QWidget {
public:
    ControlWithDocsLink(QWidget* control, QPushButton* link, QWidget* parent)
        : QWidget(parent), m_link(link) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        control->setParent(this);
        column->addWidget(control);
        if (m_link) {
            m_link->setParent(this);
            m_link->raise();
        }
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        if (m_link)
            m_link->setGeometry(width() - m_link->sizeHint().width(), 0, m_link->sizeHint().width(),
                                m_link->sizeHint().height());
    }

private:
    QPushButton* m_link;
};

QWidget* stacked(QWidget* top, QWidget* bottom, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    for (QWidget* w : {top, bottom}) {
        if (!w)
            continue;
        w->setParent(box);
        column->addWidget(w, 0, w->inherits("QPushButton") ? Qt::AlignLeft : Qt::Alignment());
    }
    return box;
}

std::optional<int> countOf(const std::optional<ConfigValue>& value, Case kind) {
    if (!value)
        return std::nullopt;
    if (kind == Case::dictArray)
        return value->isArray() ? std::optional<int>(int(value->array().size())) : std::nullopt;
    return value->isDict() ? std::optional<int>(int(value->dict().size())) : std::nullopt;
}

// A structured key's group, with its count kept up to date.
QWidget* group(const SpecFieldView& field, SpecDisclosure::Content content, QWidget* parent) {
    const KeySpec& spec = field.spec();
    const ValueBinding value = field.value();
    const Case kind = spec.kind.kindCase();
    auto* disclosure = new SpecDisclosure(spec.title, countOf(value.get(), kind), field.makeDocsLink(nullptr),
                                          std::move(content), parent);
    value.observe(disclosure,
                  [disclosure, value, kind] { disclosure->setCount(countOf(value.get(), kind)); });
    return disclosure;
}

bool ownSection(Domain domain, const QString& key) {
    return (domain == Domain::setupManager && key == QLatin1String("enrollmentActions")) ||
           (domain == Domain::setupChecklist && key == QLatin1String("steps"));
}

} // namespace

namespace FieldControlRule {

QString realPlaceholder(const SpecFieldView& field) {
    const std::optional<ConfigValue>& d = field.spec().defaultValue;
    if (d && d->isInt())
        return RealNumberField::placeholderFor(double(*d->asInt()));
    if (d && d->isReal())
        return RealNumberField::placeholderFor(*d->asReal());
    return field.spec().placeholder.value_or(QString());
}

QWidget* control(const SpecFieldView& field, QWidget* parent) {
    const KeySpec& spec = field.spec();
    const ValueBinding value = field.value();
    const QString placeholder = spec.placeholder.value_or(QString());
    switch (spec.kind.kindCase()) {
    case Case::string: {
        auto* text = new FieldChrome(field.looksMono(), nullptr);
        text->setObjectName(QStringLiteral("specText.") + spec.key);
        text->setPlaceholderText(placeholder);
        bindText(text, value, false);
        return stacked(field.makeHeader(nullptr), text, parent);
    }
    case Case::multilineString:
        return new ControlWithDocsLink(
            new ConfigTextEditor(spec.title, value, {.placeholder = placeholder, .rows = 3, .mono = true}),
            field.makeDocsLink(nullptr), parent);
    case Case::boolean: {
        const bool* d = spec.defaultValue ? spec.defaultValue->asBool() : nullptr;
        auto* row = new QWidget(parent);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(new ConfigToggle(spec.title, value, d ? *d : false, std::nullopt, row), 0,
                        Qt::AlignBaseline);
        line->addStretch(1);
        if (QPushButton* link = field.makeDocsLink(row))
            line->addWidget(link, 0, Qt::AlignBaseline);
        return row;
    }
    case Case::integer: {
        const std::optional<qint64> d = spec.defaultValue ? spec.defaultValue->intValue() : std::nullopt;
        return new ControlWithDocsLink(
            new ConfigNumberField(spec.title, value, {.placeholder = d ? QString::number(*d) : placeholder}),
            field.makeDocsLink(nullptr), parent);
    }
    case Case::real:
        return stacked(field.makeHeader(nullptr), new RealNumberField(value, realPlaceholder(field)), parent);
    case Case::localizedString:
        return stacked(new LocalizedTextField(spec.title, value, placeholder), field.makeDocsLink(nullptr),
                       parent);
    case Case::iconSource: {
        const QString prompt = spec.placeholder.value_or(QStringLiteral("symbol:… · https:// URL · /path"));
        return stacked(PickerFields::iconPickerField(field.pickers(), spec.title, value, prompt,
                                                     PickerFields::ImageRole::icon, nullptr),
                       field.makeDocsLink(nullptr), parent);
    }
    case Case::color:
        return new ControlWithDocsLink(
            new ColorField(spec.title, value,
                           {.placeholder = spec.placeholder.value_or(QStringLiteral("#007AFF · ##named"))}),
            field.makeDocsLink(nullptr), parent);
    case Case::stringOrArray:
        return new ControlWithDocsLink(
            new StringOrArrayEditor(spec.title, value, {.placeholder = placeholder, .mono = true}),
            field.makeDocsLink(nullptr), parent);
    case Case::stringArray:
        return new ControlWithDocsLink(
            new StringListEditor(spec.title, value, {.placeholder = placeholder, .mono = field.looksMono()}),
            field.makeDocsLink(nullptr), parent);
    case Case::enumeration: {
        QList<ConfigPicker::Option> options;
        const QStringList& values = spec.kind.values();
        const QStringList& titles = spec.kind.titles();
        for (qsizetype i = 0; i < std::min(values.size(), titles.size()); ++i)
            options.append({values.at(i), titles.at(i)});
        auto* picker = new ConfigPicker(spec.title, value, options,
                                        {.emptyTitle = QStringLiteral("(default)"),
                                         .showsTitle = false,
                                         .identifier = QStringLiteral("specEnum.") + spec.key});
        return stacked(field.makeHeader(nullptr), picker, parent);
    }
    case Case::dict: {
        const DictBinding root = field.root();
        const QStringList path = field.path();
        const Domain domain = field.domain();
        const KeySpecList children = spec.kind.children();
        const PickerContext pickers = field.pickers();
        return group(
            field,
            [=](QWidget* p) -> QWidget* {
                return new SpecFormView(domain, children, root, pickers, path, p);
            },
            parent);
    }
    case Case::keyedDict: {
        const DictBinding root = field.root();
        const QStringList path = field.path();
        const Domain domain = field.domain();
        const KeySpec keySpec = spec;
        const PickerContext pickers = field.pickers();
        return group(
            field,
            [=](QWidget* p) -> QWidget* {
                return new KeyedDictForm(keySpec, keySpec.kind.valueSpec(), root, path, domain, pickers, p);
            },
            parent);
    }
    case Case::dictArray: {
        if (ownSection(field.domain(), spec.key))
            return stacked(field.makeHeader(nullptr),
                           new HelpText(QStringLiteral("Edited in its own section.")), parent);
        const Domain domain = field.domain();
        const KeySpec keySpec = spec;
        const PickerContext pickers = field.pickers();
        return group(
            field,
            [=](QWidget* p) -> QWidget* {
                return new DictArrayForm(keySpec, keySpec.kind.itemSpec(), value, domain, pickers, p);
            },
            parent);
    }
    }
    return new QWidget(parent);
}

} // namespace FieldControlRule

#include "LocalizedTextField.h"

#include "FieldInput.h"
#include "look/FieldChrome.h"

#include "look/Eyebrow.h"
#include "look/ToggleSwitch.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"
#include "model/ConfigDict.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <utility>

namespace {

using Pairs = QList<std::pair<QString, QString>>;

Pairs pairsOf(const std::optional<ConfigValue>& value) {
    Pairs pairs;
    if (!value)
        return pairs;
    if (const QString* s = value->asString()) {
        pairs.append({QStringLiteral("en"), *s});
    } else if (const ConfigDict* d = value->asDict()) {
        for (const auto& entry : *d)
            if (const QString* s = entry.value.asString())
                pairs.append({entry.key, *s});
    }
    return pairs;
}

} // namespace

const QStringList& LocalizedTextField::languages() {
    static const QStringList codes{"en",    "en-GB", "zh-TW", "zh-Hans", "zh-Hant", "da", "nl", "fi",
                                   "fr",    "de",    "he",    "it",      "ja",      "ko", "nb", "pl",
                                   "pt-BR", "pt-PT", "es",    "sv",      "tr",      "bg", "hi"};
    return codes;
}

LocalizedTextField::LocalizedTextField(const QString& title, ValueBinding value, const QString& placeholder,
                                       QWidget* parent)
    : QWidget(parent), m_title(title), m_value(std::move(value)),
      m_switch(new ToggleSwitch(QStringLiteral("Localize"), this)), m_single(new FieldChrome(false, this)),
      m_list(new QWidget(this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* header = new QHBoxLayout;
    header->addWidget(new Eyebrow(title, this));
    header->addStretch(1);
    m_switch->setObjectName(QStringLiteral("localize.") + title);
    m_switch->setFont(Tokens::help());
    header->addWidget(m_switch);
    column->addLayout(header);

    m_single->setObjectName(QStringLiteral("localized.") + title);
    m_single->setPlaceholderText(placeholder);
    connect(m_single, &QLineEdit::textEdited, this, [this](const QString& text) {
        const std::optional<ConfigValue> now = m_value.get();
        const QString key =
            now && now->isLocalizedDict() ? m_value.keyPath() + QStringLiteral(".en") : m_value.keyPath();
        if (FieldInput::admit(m_single, key, text))
            set(QStringLiteral("en"), text);
    });
    column->addWidget(m_single);

    auto* rows = new QVBoxLayout(m_list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(4);
    for (const QString& code : languages()) {
        auto* line = new QHBoxLayout;
        line->setSpacing(6);
        auto* label = new ToneLabel(code, Tokens::mono(), ToneLabel::secondary(), m_list);
        label->setFixedWidth(56);
        line->addWidget(label);
        auto* field = new FieldChrome(false, m_list);
        field->setObjectName(QStringLiteral("localized.") + title + QLatin1Char('.') + code);
        if (code == QLatin1String("en"))
            field->setPlaceholderText(placeholder);
        connect(field, &QLineEdit::textEdited, this, [this, code, field](const QString& text) {
            if (FieldInput::admit(field, m_value.keyPath() + QLatin1Char('.') + code, text))
                set(code, text);
        });
        line->addWidget(field, 1);
        rows->addLayout(line);
        m_rows.insert(code, field);
    }
    column->addWidget(m_list);

    const std::optional<ConfigValue> now = m_value.get();
    m_expanded = now && now->isLocalizedDict() && now->dict().size() > 1;
    m_switch->setChecked(m_expanded);
    m_single->setVisible(!m_expanded);
    m_list->setVisible(m_expanded);
    connect(m_switch, &QAbstractButton::toggled, this, &LocalizedTextField::setExpanded);
    m_value.observe(this, [this] { refresh(); });
    refresh();
}

void LocalizedTextField::setExpanded(bool expanded) {
    if (m_switch->isChecked() != expanded)
        m_switch->setChecked(expanded);
    if (m_expanded == expanded)
        return;
    m_expanded = expanded;
    m_single->setVisible(!expanded);
    m_list->setVisible(expanded);
}

QString LocalizedTextField::text(const QString& code) const {
    for (const auto& [c, t] : pairsOf(m_value.get()))
        if (c == code)
            return t;
    return {};
}

std::optional<ConfigValue> LocalizedTextField::written(const std::optional<ConfigValue>& value,
                                                       const QString& code, const QString& text) {
    Pairs pairs = pairsOf(value);
    bool found = false;
    for (auto& pair : pairs) {
        if (pair.first == code) {
            pair.second = text;
            found = true;
            break;
        }
    }
    if (!found)
        pairs.append({code, text});
    pairs.removeIf([](const auto& pair) { return pair.second.isEmpty(); });
    if (pairs.isEmpty())
        return std::nullopt;
    if (pairs.size() == 1 && pairs.first().first == QLatin1String("en"))
        return ConfigValue(pairs.first().second);
    QList<std::pair<QString, ConfigValue>> entries;
    for (const auto& [c, t] : pairs)
        entries.append({c, ConfigValue(t)});
    return ConfigValue(ConfigDict(entries));
}

void LocalizedTextField::set(const QString& code, const QString& text) {
    m_value.set(written(m_value.get(), code, text));
}

void LocalizedTextField::refresh() {
    const QString en = text(QStringLiteral("en"));
    if (m_single->text() != en)
        m_single->setText(en);
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
        const QString t = text(it.key());
        if (it.value()->text() != t)
            it.value()->setText(t);
    }
}

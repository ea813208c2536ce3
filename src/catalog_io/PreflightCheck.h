#pragma once

#include "catalog_io/InstallomatorCatalog.h"
#include "catalog_io/PreflightIssue.h"
#include "model/ActionKind.h"
#include "model/ConfigDict.h"
#include "model/Domain.h"
#include "model/MDMTarget.h"
#include "model/NamedColors.h"

#include <QList>
#include <QString>

#include <cmath>
#include <functional>
#include <optional>

// What the checks of the three domains share, and what the counts of the
// toolbar's summary reach of the Setup Manager checks. Only Preflight's own
// sources include this.
namespace Preflight::Check {

using Level = PreflightIssue::Level;

inline QString quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The dictionary elements of a list value, as the item index counts them. They
// point into `list`, which outlives the checks run over them.
inline QList<const ConfigDict*> dictElements(const ConfigValue* list) {
    QList<const ConfigDict*> out;
    if (!list || !list->isArray())
        return out;
    out.reserve(list->array().size());
    for (const ConfigValue& element : list->array()) {
        if (const ConfigDict* dict = element.asDict())
            out.append(dict);
    }
    return out;
}

// Integers as they are, finite reals toward zero; anything else is no number.
inline std::optional<qint64> wholeSeconds(const ConfigValue* value) {
    if (!value)
        return std::nullopt;
    if (const qint64* i = value->asInt())
        return *i;
    if (const double* r = value->asReal()) {
        if (!std::isfinite(*r))
            return std::nullopt;
        return realToInt(*r);
    }
    return std::nullopt;
}

inline QString textOf(const ConfigDict& dict, const QString& key) {
    const ConfigValue* value = dict.find(key);
    return value && value->isString() ? value->string() : QString();
}

inline bool isString(const ConfigDict& dict, const QString& key, const QString& expected) {
    const ConfigValue* value = dict.find(key);
    return value && value->isString() && value->string() == expected;
}

inline bool rejectedColor(const std::optional<QString>& color) {
    return color && !NamedColors::isValidHexOrNamed(color);
}

class Issues {
public:
    Issues(QList<PreflightIssue>& out, Domain domain, std::optional<int> index = std::nullopt)
        : m_out(out), m_domain(domain), m_index(index) {}
    void add(Level level, const QString& message) {
        m_out.append({PreflightIssue::newId(), level, message, m_domain, m_index});
    }
    void error(const QString& message) { add(Level::error, message); }
    void warn(const QString& message) { add(Level::warn, message); }
    void info(const QString& message) { add(Level::info, message); }

private:
    QList<PreflightIssue>& m_out;
    Domain m_domain;
    std::optional<int> m_index;
};

// Runs on every change of the project (the toolbar's summary), so the texts an
// issue needs are made only once there is an issue to tell.
void checkAction(const ConfigDict& action, ActionKind kind, int i, MDMTarget target,
                 const InstallomatorCatalog& catalog, QList<PreflightIssue>& out);

// Checks one action, `checkEach(element, action, index, out)`, and gives its kind.
using CheckEachAction = std::function<ActionKind(const ConfigValue& element, const ConfigDict& action, int i,
                                                 QList<PreflightIssue>& out)>;
// The Setup Manager checks, with each action checked by `checkEach`.
QList<PreflightIssue> validateSetupManagerWith(const ConfigDict& config, MDMTarget target,
                                               const CheckEachAction& checkEach);

void checkWelcome(const ConfigDict& welcome, QList<PreflightIssue>& out);

} // namespace Preflight::Check

#pragma once

#include "PayloadBuilderState.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QObject>
#include <QStringList>

#include <optional>

class CommandRunner;

// The payload builder page's state and the edits its cards make. Per-app values are read through functions
// that give an untouched app its defaults, the same ones the generation applies; a write stores the whole
// value and never removes an entry.
class PayloadBuilderModel : public QObject {
    Q_OBJECT
public:
    using Kind = PayloadBuilder::Kind;
    using OutputFormat = PayloadBuilder::OutputFormat;

    explicit PayloadBuilderModel(CommandRunner& runner, QObject* parent = nullptr);

    const PayloadBuilderState& state() const { return m_state; }
    std::optional<QString> selected() const { return m_selected; }
    // The first listed app with the selected id, or none.
    const AppEntry* selectedApp() const;

    void setKind(Kind kind);
    void setFormat(OutputFormat format);
    void setSelected(const QString& id);

    // Inspects the paths ending in ".app", one after the other in the given order,
    // and appends each readable app whose bundle identifier is not listed yet.
    QCoro::Task<void> add(QStringList paths);
    // Appends an entry for the text trimmed of spaces and tabs; false when blank.
    bool addBundleID(const QString& text);
    void removeApp(const QString& id);

    Grant grant(const QString& appID, const QString& serviceKey) const;
    void setGrant(const QString& appID, const QString& serviceKey, Grant grant);
    AppLoginRule loginRule(const QString& appID) const;
    void setLoginRule(const QString& appID, const AppLoginRule& rule);
    NotifSettings notifSettings(const QString& appID) const;
    void setNotifSettings(const QString& appID, const NotifSettings& settings);
    QString privacyValue(const QString& appID, const QString& privacyKey) const;
    void setPrivacyValue(const QString& appID, const QString& privacyKey, const QString& value);

    void addManualRule();
    // Replaces the rule with the same id in place.
    void updateManualRule(const ManualLoginRule& rule);
    void removeManualRule(const QString& id);

    void setJustification(const QString& text);
    void setLegacyURL(const QString& text);

    // What the output box shows: the profile's property list or the declarations'
    // JSON; empty when there is nothing to generate.
    QString outputText() const;
    QString emptyMessage() const;
    QString caption() const;
    // "Brisvale PPPC 2025-06-30"
    QString proposedBlueprintName(const QDate& today) const;
    QString proposedBlueprintName() const;

signals:
    // Any change: to what is generated, the apps, the kind, the format, the selection or the
    // manual rules.
    void changed();

private:
    void appsDidChange();

    CommandRunner& m_runner;
    PayloadBuilderState m_state;
    std::optional<QString> m_selected;
};

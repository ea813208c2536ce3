#pragma once

#include "model/ValueBinding.h"

#include "model/ConfigDict.h"
#include "model/Domain.h"

#include <QMetaObject>
#include <QString>
#include <QStringList>

#include <functional>

class ProjectModel;
class QObject;

// A two-way binding to a whole ConfigDict (a domain's configuration, one
// enrollment action, one item of an array of dictionaries) together with the
// change signal that says when to read it again. Every field of the editor is
// made from one of these:
//
//   DictBinding config = DictBinding::domain(model, Domain::setupManager);
//   auto* title = new ConfigTextField("Title", config.value("title"));
//   auto* url = new ConfigTextField("Help URL", config.value("help.url")); // dotted path
//   ValueBinding entry = config.valueAt({"apps", "com.example.app"});     // exact keys
//
// Fields read the binding whenever `observe` fires and write only on the user's
// own edit; the binding itself holds nothing, so two fields on one key agree.
class DictBinding {
public:
    using Getter = std::function<ConfigDict()>;
    using Setter = std::function<void(const ConfigDict&)>;
    // Connects `changed` to whatever announces a new value, for as long as
    // `receiver` lives.
    using Observer = std::function<QMetaObject::Connection(QObject* receiver, std::function<void()> changed)>;

    DictBinding() = default;
    // `path` is where the dictionary sits in its domain's configuration, as a save
    // names it ("enrollmentActions[2]"); empty for the configuration itself.
    DictBinding(Getter get, Setter set, Observer observe, QString path = {});

    // The configuration of one domain of the project; writes go through the
    // domain's own setter, so the model notifies its observers once per write.
    static DictBinding domain(ProjectModel& model, Domain domain);

    bool isValid() const { return bool(m_get); }
    ConfigDict get() const;
    void set(const ConfigDict& dict) const;
    QMetaObject::Connection observe(QObject* receiver, std::function<void()> changed) const;
    // What announces changes, for bindings made over this one.
    const Observer& observer() const { return m_observe; }
    const QString& path() const { return m_path; }

    // The value at a dotted key path: split at every ".", empty parts dropped.
    ValueBinding value(const QString& dottedPath) const;
    // The value at exact key segments (keys may hold dots themselves).
    ValueBinding valueAt(const QStringList& segments) const;
    // The dictionary stored at exact segments as a binding of its own: reads
    // an empty dictionary when nothing (or no dictionary) is there; a write
    // stores the dictionary at those segments in the whole.
    DictBinding nested(const QStringList& segments) const;

    // Splits a dotted path as the configuration model does.
    static QStringList segments(const QString& dottedPath);

private:
    Getter m_get;
    Setter m_set;
    Observer m_observe;
    QString m_path;
};

#pragma once

#include "editor/pickers/PickerContext.h"
#include "model/DictBinding.h"

#include "model/Domain.h"
#include "model/KeySpec.h"

#include <QStringList>
#include <QWidget>

class ProjectModel;

// A form generated from key specifications: one SpecFieldView per key, in the
// order given, 12 points apart. Every field edits its key at `pathPrefix` +
// key inside `root`, so nested dictionaries, keyed-dictionary entries and
// items of arrays of dictionaries are the same form over a longer path or
// another root.
//
//   // Top level of a domain (the Advanced section):
//   new SpecFormView(Domain::setupManager, model, keys, pickers);
//   // A nested dictionary, an entry of a keyed dictionary:
//   new SpecFormView(domain, children, root, pickers, {"webhooks"});
//   new SpecFormView(domain, valueSpec, root, pickers, {"apps", "com.example.app"});
//
// `pickers` is what the picker controls among the fields work with.
//
// Path segments are exact keys: a key holding dots is one segment.
class SpecFormView : public QWidget {
    Q_OBJECT
public:
    SpecFormView(Domain domain, ProjectModel& model, const KeySpecList& keys, const PickerContext& pickers,
                 const QStringList& pathPrefix = {}, QWidget* parent = nullptr);
    SpecFormView(Domain domain, const KeySpecList& keys, DictBinding root, const PickerContext& pickers,
                 const QStringList& pathPrefix = {}, QWidget* parent = nullptr);

    Domain domain() const { return m_domain; }
    const QStringList& pathPrefix() const { return m_prefix; }

private:
    Domain m_domain;
    QStringList m_prefix;
};

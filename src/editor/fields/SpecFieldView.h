#pragma once

#include "editor/pickers/PickerContext.h"
#include "model/DictBinding.h"
#include "model/ValueBinding.h"

#include "model/Domain.h"
#include "model/KeySpec.h"

#include <QStringList>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;

// One documented key in a generated form ("specField." + key): the rename
// note while the configuration still uses a deprecated name of the key, the
// key's control (FieldControlRule), and a footer with the key's description
// and its "Added in v…" and "Jamf Pro only" tags.
class SpecFieldView : public QWidget {
    Q_OBJECT
public:
    SpecFieldView(const KeySpec& spec, DictBinding root, QStringList path, Domain domain,
                  const PickerContext& pickers, QWidget* parent = nullptr);

    const KeySpec& spec() const { return m_spec; }
    const DictBinding& root() const { return m_root; }
    const QStringList& path() const { return m_path; }
    Domain domain() const { return m_domain; }
    // What the key's control works with when it is a picker, or holds forms that may be.
    const PickerContext& pickers() const { return m_pickers; }
    ValueBinding value() const { return m_root.valueAt(m_path); }

    // The dictionary that holds the key (empty when the way there is no dictionary).
    ConfigDict container() const;
    // The first deprecated name the container uses while it lacks the key.
    std::optional<QString> foundAlias() const;
    // Text values of this key read better in the monospaced face.
    bool looksMono() const;
    // Moves the alias's value to the key (the key takes the last place).
    void rename(const QString& alias);

    // The title row: the eyebrow title, a flexible space, the docs link.
    QWidget* makeHeader(QWidget* parent) const;
    // "Docs ↗" opening the key's documentation ("specDocs." + key), or null
    // when the key has no address that parses.
    QPushButton* makeDocsLink(QWidget* parent) const;
    static bool docsAddressParses(const std::optional<QString>& address);

private:
    void refreshNote();

    KeySpec m_spec;
    DictBinding m_root;
    QStringList m_path;
    Domain m_domain;
    PickerContext m_pickers;
    QWidget* m_note;
    QLabel* m_noteText;
    QString m_noteAlias;
};

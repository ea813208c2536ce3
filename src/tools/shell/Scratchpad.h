#pragma once

#include "toolkit/ScratchOutput.h"
#include "toolkit/ScratchpadSink.h"

#include <QList>
#include <QObject>
#include <QString>

class UserDefaults;

// The tool outputs a technician kept for the ticket at hand, newest first,
// with one free-text note; saved whole to one JSON file after every change
// made through its operations. Used on the GUI thread.
class Scratchpad : public QObject, public ScratchpadSink {
    Q_OBJECT
public:
    // A store backed by this file, loaded from it once now.
    explicit Scratchpad(const QString& filePath, QObject* parent = nullptr);

    // The process-wide store at defaultPath(), made on first use and never freed.
    static Scratchpad& shared();
    // Defaults::scratchpadFile when it is an absolute path,
    // else "Tessellon/Scratchpad.json" under Application Support.
    static QString defaultPath(const UserDefaults& defaults);
    static QString defaultPath();

    const QString& filePath() const { return m_filePath; }

    const QList<ScratchOutput>& outputs() const { return m_outputs; }
    // Replaces the list without writing the file.
    void setOutputs(const QList<ScratchOutput>& outputs);

    const QString& notes() const { return m_notes; }
    // Writes the file when the text differs from the current notes.
    void setNotes(const QString& notes);

    // A new output with a fresh id, saved now, at the front of the list.
    void add(const QString& name, const QString& from, const QString& text);
    void keep(const ScratchOutput& output) override;
    // Every output with this id; the file is written even when none matched.
    void remove(const QString& id);
    void clear();

    // When a file was found at start that could not be read: where it was
    // moved before the first write replaced it (empty until then, or when
    // nothing was in the way).
    const QString& setAsidePath() const { return m_setAsidePath; }

    // Why the last write failed; empty once a write succeeds (and before any).
    const QString& saveProblem() const { return m_saveProblem; }

signals:
    // The outputs, the notes or the save problem.
    void changed();

private:
    void load();
    void save();
    void setSaveProblem(const QString& problem);

    QString m_filePath;
    QList<ScratchOutput> m_outputs;
    QString m_notes;
    // A file is in the way that must not be overwritten unseen.
    bool m_unreadableFile = false;
    QString m_setAsidePath;
    QString m_saveProblem;
};

#include "ScriptHookField.h"

#include "ConfigTextEditor.h"
#include "look/FieldChrome.h"
#include "look/HelpText.h"

#include "editor/pickers/WrapLayout.h"

#include "look/CardShape.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

std::optional<QString> storedText(const ValueBinding& value) {
    const std::optional<ConfigValue> v = value.get();
    if (v && v->isString())
        return v->string();
    return std::nullopt;
}

} // namespace

std::optional<QString> ScriptHookField::execPath(const std::optional<QString>& text) {
    if (!text)
        return std::nullopt;
    static const QRegularExpression form(
        QStringLiteral("\\Aexec \"((?:[^\"\\\\`$\\n\\r]|\\\\[\\\\\"`$])*)\"\\z"));
    const QRegularExpressionMatch match = form.match(*text);
    if (!match.hasMatch())
        return std::nullopt;
    const QString quoted = match.captured(1);
    QString path;
    path.reserve(quoted.size());
    for (int i = 0; i < quoted.size(); ++i) {
        if (quoted.at(i) == QLatin1Char('\\') && i + 1 < quoted.size())
            ++i;
        path += quoted.at(i);
    }
    return path;
}

QString ScriptHookField::execCommand(const QString& path) {
    QString quoted;
    for (const QChar c : path) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            continue;
        if (c == QLatin1Char('\\') || c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    return QStringLiteral("exec \"") + quoted + QLatin1Char('"');
}

ScriptHookField::ScriptHookField(const QString& name, const QString& key, const QString& when,
                                 ValueBinding value, QWidget* parent)
    : QFrame(parent), m_key(key), m_value(std::move(value)) {
    setObjectName(QStringLiteral("scriptHook.") + key);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 8, 10, 10);
    column->setSpacing(6);
    // The name and key, then the mode at the row's end; in a narrow column the mode
    // takes a line of its own rather than squeezing the key.
    auto* header = new WrapLayout(6);
    header->setLastAtEnd(true);
    auto* names = new QWidget(this);
    auto* nameLine = new QHBoxLayout(names);
    nameLine->setContentsMargins(0, 0, 0, 0);
    nameLine->setSpacing(6);
    nameLine->addWidget(
        new ToneLabel(name, Tokens::system(13, QFont::DemiBold), ToneLabel::primary(), names));
    nameLine->addWidget(new ToneLabel(key, Tokens::mono(), ToneLabel::tertiary(), names));
    header->addWidget(names);
    auto* segments = new QWidget(this);
    segments->setObjectName(QStringLiteral("scriptHook.mode.") + key);
    auto* segmentLine = new QHBoxLayout(segments);
    segmentLine->setContentsMargins(0, 0, 0, 0);
    segmentLine->setSpacing(0);
    m_mode = new QButtonGroup(this);
    m_mode->setExclusive(true);
    int id = 0;
    for (const QString& label : {QStringLiteral("Inline"), QStringLiteral("File path")}) {
        auto* button = new QPushButton(label, segments);
        button->setCheckable(true);
        button->setFont(Tokens::system(11));
        button->setObjectName(QStringLiteral("scriptHook.mode.") + key + QLatin1Char('.') + label);
        m_mode->addButton(button, id++);
        segmentLine->addWidget(button);
    }
    connect(m_mode, &QButtonGroup::idClicked, this, [this](int picked) { setFileMode(picked == 1); });
    header->addWidget(segments);
    column->addLayout(header);
    column->addWidget(new HelpText(when, this));

    m_path = new FieldChrome(true, this);
    m_path->setObjectName(QStringLiteral("scriptHook.path.") + key);
    m_path->setPlaceholderText(QStringLiteral("/Library/Management/step.sh"));
    connect(m_path, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_value.set(text.isEmpty() ? std::nullopt
                                   : std::optional<ConfigValue>(ConfigValue(execCommand(text))));
    });
    column->addWidget(m_path);
    m_inline = new ConfigTextEditor(
        QString(), m_value, {.placeholder = QStringLiteral("#!/bin/sh"), .rows = 4, .mono = true}, this);
    column->addWidget(m_inline);

    m_value.observe(this, [this] { refresh(); });
    refresh();
}

bool ScriptHookField::isFile() const {
    if (m_fileMode)
        return *m_fileMode;
    return execPath(storedText(m_value)).has_value();
}

void ScriptHookField::setFileMode(bool file) {
    m_fileMode = file;
    refresh();
}

void ScriptHookField::refresh() {
    const bool file = isFile();
    {
        const QSignalBlocker block(m_mode);
        m_mode->button(file ? 1 : 0)->setChecked(true);
    }
    m_path->setVisible(file);
    m_inline->setVisible(!file);
    const QString path = execPath(storedText(m_value)).value_or(QString());
    // Keep what is typed while it reads back the same (a dropped line break).
    if (execCommand(m_path->text()) != execCommand(path) || path.isEmpty() != m_path->text().isEmpty()) {
        const int cursor = m_path->cursorPosition();
        m_path->setText(path);
        m_path->setCursorPosition(qMin(cursor, int(path.size())));
    }
}

void ScriptHookField::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const bool dark = Tokens::isDark(palette());
    paintCardShape(p, rect(), 8, Tokens::panelBackground(dark), Tokens::cardBorder(dark));
}

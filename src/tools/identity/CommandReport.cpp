#include "tools/identity/CommandReport.h"

#include "exec/Shell.h"

CommandReport::CommandReport(CommandRunner& runner, QObject* parent) : QObject(parent), m_runner(runner) {}

void CommandReport::setText(const QString& text) {
    m_text = text;
    emit textChanged();
}

void CommandReport::setRunning(bool running) {
    m_running = running;
    emit runningChanged();
}

QString CommandReport::adminCommandLine(const Step& step) {
    QStringList words{Shell::quote(step.path)};
    for (const QString& arg : step.args)
        words.append(Shell::quote(arg));
    return words.join(QLatin1Char(' ')) + QStringLiteral(" 2>&1");
}

QCoro::Task<void> CommandReport::run(QList<Step> steps) {
    setRunning(true);
    setText(QString());
    for (const Step& step : steps) {
        const ShellResult result = step.admin ? co_await m_runner.runAsAdmin(adminCommandLine(step))
                                              : co_await m_runner.run(step.path, step.args);
        QString body = result.combined().trimmed();
        if (body.isEmpty())
            body = QStringLiteral("(no output)");
        setText(m_text + QStringLiteral("== ") + step.title + QStringLiteral(" ==\n") + body +
                QStringLiteral("\n\n"));
    }
    setRunning(false);
}

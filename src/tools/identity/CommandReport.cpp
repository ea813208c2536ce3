#include "tools/identity/CommandReport.h"

#include "exec/Shell.h"

CommandReport::CommandReport(CommandRunner& runner, QObject* parent) : QObject(parent), m_runner(runner) {}

void CommandReport::setText(const QString& text) {
    m_text = text;
    emit changed();
}

void CommandReport::setRunning(bool running) {
    m_running = running;
    emit changed();
}

QString CommandReport::adminCommandLine(const Step& step) {
    QStringList words{Shell::quote(step.path)};
    for (const QString& arg : step.args)
        words.append(Shell::quote(arg));
    return words.join(QLatin1Char(' ')) + QStringLiteral(" 2>&1");
}

QCoro::Task<void> CommandReport::run(QList<Step> steps) {
    setRunning(true);
    m_unstarted = false;
    setText(QString());
    for (const Step& step : steps) {
        // One awaited task per statement: g++ 12 destroys the result of a co_await in a
        // conditional expression twice.
        QCoro::Task<ShellResult> command =
            step.admin ? m_runner.runAsAdmin(adminCommandLine(step)) : m_runner.run(step.path, step.args);
        const ShellResult result = co_await std::move(command);
        m_unstarted = m_unstarted || result.status == -1;
        QString body = result.combined().trimmed();
        if (body.isEmpty())
            body = QStringLiteral("(no output)");
        setText(m_text + QStringLiteral("== ") + step.title + QStringLiteral(" ==\n") + body +
                QStringLiteral("\n\n"));
    }
    setRunning(false);
}

void CommandReport::workFailed(const QString& failure) {
    m_text += (m_text.isEmpty() ? QString() : QStringLiteral("\n")) + failure;
    m_running = false;
    emit changed();
}

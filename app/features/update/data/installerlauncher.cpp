/*
 * Runs a package installer as a child process and prepares the app's restart. The restart command
 * recorded at start-up sits in a mutex-guarded global, which relaunchAfterExit reads later, so
 * registerRestartCommand has to run first. Failures come back as text, and an empty optional means
 * success.
 */
#include "features/update/data/installerlauncher.h"

#include "core/kernel/future.h"
#include "core/kernel/nextturn.h"

#include <QCoreApplication>
#include <QProcess>

#include <memory>
#include <mutex>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

std::mutex restartMutex;
std::optional<RestartCommand> restartCommand;

} // namespace

InstallerLauncher::~InstallerLauncher() = default;

bool registerRestartCommand(QString *error)
{
    // Without an application object there is no path to ask for, so the empty program leads to the
    // false return below.
    const QString program = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    if (program.isEmpty()) {
        if (error)
            *error = u"no application to restart"_s;
        return false;
    }
    const std::lock_guard lock(restartMutex);
    // Argument 0 is the program itself, which is already stored separately, so mid(1) drops it.
    restartCommand = RestartCommand{program, QCoreApplication::arguments().mid(1)};
    return true;
}

std::optional<RestartCommand> registeredRestartCommand()
{
    const std::lock_guard lock(restartMutex);
    return restartCommand;
}

LinuxInstallerLauncher::LinuxInstallerLauncher(QString program, QStringList arguments)
    : m_program(std::move(program))
    , m_arguments(std::move(arguments))
{
}

// The launcher must outlive the task, because m_program is read again after the wait.
QCoro::Task<std::optional<QString>> LinuxInstallerLauncher::install(QString packagePath)
{
    auto process = std::make_shared<QProcess>();
    // The path is one argument; no shell sees it. apt-get takes an argument
    // with a "/" as a package file, and the path is absolute.
    process->setProgram(m_program);
    // With the defaults this runs: pkexec apt-get install -y, then the package path.
    process->setArguments(QStringList(m_arguments) << packagePath);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    // With the null device as input, a prompt reads end of file instead of waiting for an answer.
    process->setStandardInputFile(QProcess::nullDevice());
    Promise<void> ended;
    QObject::connect(process.get(), &QProcess::finished, process.get(), [ended]() mutable {
        // Completion goes through nextTurn because resuming the coroutine here could destroy the
        // QProcess while it is still emitting this signal.
        nextTurn(nullptr, [ended]() mutable { ended.setValue(); });
    });
    // A process that never started emits no finished signal, so this is what ends the wait. Other
    // errors are ignored here; a crash still emits finished.
    QObject::connect(process.get(), &QProcess::errorOccurred, process.get(), [ended](QProcess::ProcessError error) mutable {
        if (error == QProcess::FailedToStart)
            nextTurn(nullptr, [ended]() mutable { ended.setValue(); });
    });
    process->start();
    co_await ended.future();
    if (process->error() == QProcess::FailedToStart)
        co_return u"cannot start %1: %2"_s.arg(m_program, process->errorString());
    if (process->exitStatus() != QProcess::NormalExit)
        co_return u"%1 crashed"_s.arg(m_program);
    if (process->exitCode() != 0)
        co_return u"%1 exited with code %2"_s.arg(m_program).arg(process->exitCode());
    co_return std::nullopt;
}

std::optional<QString> LinuxInstallerLauncher::relaunchAfterExit()
{
    const std::optional<RestartCommand> command = registeredRestartCommand();
    if (!command)
        return u"no restart registered"_s;
    // A detached shell waits until this process has gone, then becomes the
    // app. The program and its arguments reach it as positional parameters,
    // never as script text.
    const QString waitThenRun = u"while kill -0 %1 2>/dev/null; do sleep 0.2; done; exec \"$@\""_s.arg(
        QCoreApplication::applicationPid());
    // The first argument after the script becomes $0, so "$@" begins at the program.
    QStringList arguments{u"-c"_s, waitThenRun, u"korvo-relaunch"_s, command->program};
    arguments += command->arguments;
    qint64 pid = 0;
    if (!QProcess::startDetached(u"/bin/sh"_s, arguments, QString(), &pid))
        return u"cannot start /bin/sh"_s;
    return std::nullopt;
}

void LinuxInstallerLauncher::exitApp(int code) { QCoreApplication::exit(code); }

} // namespace korvo

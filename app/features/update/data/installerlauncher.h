#pragma once
// The platform layer of the installer updater: hands a verified package to
// the system's installer and brings the app back afterwards. On Linux the
// package is a Debian package installed with `pkexec apt-get install -y`, and
// the app is reopened by our own re-exec once this process has ended (the
// single-instance guard would hand a launch to a still-running instance).

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvo {

class InstallerLauncher {
public:
    virtual ~InstallerLauncher();
    // Runs the installer on the package to its end. None when it installed;
    // otherwise why not.
    virtual QCoro::Task<std::optional<QString>> install(QString packagePath) = 0;
    // Arranges for the app to start again once this process has ended. None
    // on success; otherwise why not.
    virtual std::optional<QString> relaunchAfterExit() = 0;
    // Ends the app with `code`.
    virtual void exitApp(int code) = 0;
};

// The command line that starts this app again; recorded once at start-up.
struct RestartCommand {
    QString program;
    QStringList arguments;
};

// Records the running program and its arguments for the restart after an
// update. False, with `error` set, when there is no application to record.
bool registerRestartCommand(QString *error = nullptr);
[[nodiscard]] std::optional<RestartCommand> registeredRestartCommand();

class LinuxInstallerLauncher final : public InstallerLauncher {
public:
    // `program` and `arguments` come before the package path; tests put a fake
    // installer there.
    explicit LinuxInstallerLauncher(QString program = QStringLiteral("pkexec"),
                                    QStringList arguments = {QStringLiteral("apt-get"), QStringLiteral("install"),
                                                             QStringLiteral("-y")});
    QCoro::Task<std::optional<QString>> install(QString packagePath) override;
    std::optional<QString> relaunchAfterExit() override;
    void exitApp(int code) override;

private:
    QString m_program;
    QStringList m_arguments;
};

} // namespace korvo

#pragma once
// Runs scripts/devcerts.sh with its XDG data home at `dataHome`, as set-up does.

#include <QProcess>
#include <QString>

namespace korvo::test {

inline bool runDevCerts(const QString &dataHome)
{
    QProcess script;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    script.setProcessEnvironment(env);
    script.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    script.start(QStringLiteral("bash"), {QStringLiteral(KORVO_DEVCERTS_SCRIPT)});
    return script.waitForFinished(60'000) && script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0;
}

} // namespace korvo::test

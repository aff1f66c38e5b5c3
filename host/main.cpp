// korvo: the window program that runs the application module.
#include "hostapp.h"
#include "hosttext.h"
#include "platform/linuxplatforms.h"
#include "plugins/deeplinks/singleinstance.h"

#include <korvo/codepush/stagedpatches.h>

#include <QApplication>

#include <malloc.h>

int main(int argc, char **argv)
{
    // Large blocks (a dashboard's answer and its parsed copy, pictures) go
    // back to the system when freed instead of staying in the heap: the
    // threshold stays put rather than rising to the largest block freed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    // Read before QApplication takes out the options it knows.
    std::vector<std::string> arguments = korvo::host::CollectEngineArguments(argc, argv);
    QApplication app(argc, argv); // Qt Charts needs a QApplication

    korvo::host::LinuxPlatforms platforms;
    korvo::host::HostOptions options;
    options.programFolder = QCoreApplication::applicationDirPath();
    options.arguments = std::move(arguments);
    options.exitOnFirstFrame = qEnvironmentVariable("KORVO_EXIT_ON_FIRST_FRAME") == QLatin1String("1");
    options.instanceSocket = korvo::host::SingleInstance::DefaultSocketPath(options.programFolder);
    options.chooseRenderer = true;
    options.quickExit = true;
    options.codePushBase = korvo::codepush::defaultCodePushBase();
    return korvo::host::RunHost(platforms.platforms(), std::move(options));
}

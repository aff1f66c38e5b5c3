// korvo-devserver: the dev backend that the run command starts next to the app.
// It listens on loopback only.
#include "errorcollector.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QHttpServer>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);

    QHttpServer collectorServer;
    korvo::dev::ErrorCollector collector(collectorServer);
    constexpr quint16 collectorPort = 8444;
    if (collectorServer.listen(QHostAddress::LocalHost, collectorPort) == 0) {
        QTextStream(stderr) << "korvo-devserver: port " << collectorPort << " on 127.0.0.1 is taken" << Qt::endl;
        return 1;
    }
    QTextStream(stdout) << "korvo-devserver: error collector on http://127.0.0.1:" << collectorPort << Qt::endl;
    return app.exec();
}

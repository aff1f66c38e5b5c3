#pragma once
// The dev backend's stand-in for the error-tracking service: it accepts the
// app's events on loopback and prints one line for each.

#include <QHttpServer>

namespace korvo::dev {

class ErrorCollector {
public:
    explicit ErrorCollector(QHttpServer &server);
};

} // namespace korvo::dev

#pragma once
// Why a live connection cannot be made now (no session, no site).

#include <QString>

#include <stdexcept>

namespace korvo {

class StateError : public std::logic_error {
public:
    explicit StateError(const QString &message)
        : std::logic_error(message.toStdString())
    {
    }
};

} // namespace korvo

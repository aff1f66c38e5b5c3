#pragma once
// A read in a state where no value can be given: no site chosen yet, no
// session for a live connection, a name the dashboard does not declare.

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

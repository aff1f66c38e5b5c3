#pragma once

#include <QString>

#include <stdexcept>

namespace korvo {

// A provider read in a state where it cannot give a value: no site chosen
// yet, or a name the dashboard does not declare.
class StateError : public std::logic_error {
public:
    explicit StateError(const QString &message)
        : std::logic_error(message.toStdString())
    {
    }
};

} // namespace korvo

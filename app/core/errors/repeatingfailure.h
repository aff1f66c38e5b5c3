#pragma once
// A failure that reads the same each time it happens, such as a platform
// service this machine lacks: `reportError` passes on the first report of
// its key and drops later ones with the same key while the same reporter is
// installed (start-up installs one for the whole run).

#include <QString>

namespace korvo {

class RepeatingFailure {
public:
    virtual ~RepeatingFailure() = default;
    [[nodiscard]] virtual QString repeatKey() const = 0;
};

} // namespace korvo

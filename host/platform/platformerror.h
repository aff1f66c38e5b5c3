#pragma once
// HRESULT-style status codes of the platform layers. The host's messages and
// channel answers carry these numbers, so the layers report failures the same
// way on every system: by throwing PlatformError with a code and a text.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace korvo::host {

using HResult = std::int32_t;

inline constexpr HResult kSOk = 0;
inline constexpr HResult kENotImpl = static_cast<HResult>(0x80004001u);
inline constexpr HResult kEAbort = static_cast<HResult>(0x80004004u);
inline constexpr HResult kEFail = static_cast<HResult>(0x80004005u);
inline constexpr HResult kCoEWrongServerIdentity = static_cast<HResult>(0x80004015u);

// A platform call that failed with a status code. Any other exception that
// leaves a platform layer counts as a failure without a code.
class PlatformError : public std::runtime_error {
public:
    PlatformError(HResult hr, const std::string &message) : std::runtime_error(message), m_hr(hr) {}
    [[nodiscard]] HResult code() const { return m_hr; }

private:
    HResult m_hr;
};

} // namespace korvo::host

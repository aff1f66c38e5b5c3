#pragma once
// Where the alert list opens: on the critical alerts or on the breaches that
// no alert rule watches. Used like an enum (AlertsLanding::critical).

#include <QStringView>

#include <optional>

namespace korvo {

class AlertsLanding {
public:
    enum Value : unsigned char { critical, breaches };

    // Implicit on purpose, so the values read and convert like an enum's.
    constexpr AlertsLanding(Value value) // NOLINT(google-explicit-constructor)
        : m_value(value)
    {
    }
    constexpr operator Value() const { return m_value; } // NOLINT(google-explicit-constructor)

    // The landing whose name is exactly the text; nothing for any other text.
    [[nodiscard]] static std::optional<AlertsLanding> tryParse(QStringView text);

private:
    Value m_value;
};

} // namespace korvo

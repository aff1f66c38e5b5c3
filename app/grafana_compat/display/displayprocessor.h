#pragma once

// The display processor of a field: turns any cell value (number, text,
// boolean, list or null) into the text, unit, colour and range position that
// the dashboard service's own client shows for it.

#include "core/device/displayvalue.h"

#include <QJsonValue>

#include <memory>
#include <optional>

namespace korvo {

class Field;
class KorvoGrafanaTheme;

class DisplayProcessor {
public:
    // `adjacentDecimals` asks for that many decimals with trailing zeros
    // dropped, for fields without configured decimals.
    [[nodiscard]] DisplayValue operator()(const QJsonValue &value,
                                          std::optional<int> adjacentDecimals = std::nullopt) const;

private:
    struct State;
    explicit DisplayProcessor(std::shared_ptr<State> state) : m_state(std::move(state)) {}
    friend DisplayProcessor getDisplayProcessor(const Field &field, const KorvoGrafanaTheme &theme);

    // Shared by copies: the fallback colour is computed once per processor.
    std::shared_ptr<State> m_state;
};

// Every per-field decision (flags, formatter, colour scale) is made here, once.
[[nodiscard]] DisplayProcessor getDisplayProcessor(const Field &field, const KorvoGrafanaTheme &theme);

} // namespace korvo

#pragma once

#include "design_system/tokens/fernlocolors.h"

#include <QColor>
#include <QString>

#include <optional>

namespace korvo::ds {

// The brand's semantic colour for a dashboard colour name ("green", "red",
// "orange", "yellow", "blue", "dark-red"; exact, case-sensitive), or none so
// that the caller falls back to its own table.
[[nodiscard]] std::optional<QColor> fernloBrandColor(const QString &name, const FernloColors &colors);

} // namespace korvo::ds

#pragma once

#include "design_system/art/vecbytesloader.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace korvo::ds {

struct FernloColors;

namespace SafetySeverityNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(SafetySeverity)

enum class SafetySeverity { critical, warning, info };
Q_ENUM_NS(SafetySeverity)
} // namespace SafetySeverityNs

using SafetySeverity = SafetySeverityNs::SafetySeverity;

// What a safety glyph draws: its picture, tint and spoken label, decided from
// the severity, the solid or outlined variant and the caller's optional tint
// and label.
struct SafetyGlyphLook
{
    QString pictureKey;
    VecBytesLoader picture;
    QColor color;
    QString label;
};

class SafetyGlyphs
{
public:
    // "critical", "warning" or "info".
    [[nodiscard]] static QString severityName(SafetySeverity severity);
    // The severity's name followed by "Filled" or "Hollow".
    [[nodiscard]] static QString pictureKey(SafetySeverity severity, bool filled);
    // The glyph picture of a key; an empty loader for an unknown key.
    [[nodiscard]] static VecBytesLoader picture(const QString &key);
    // The severity's default tint: criticalText, warningText or info.
    [[nodiscard]] static QColor defaultColor(SafetySeverity severity, const FernloColors &colors);

    [[nodiscard]] static SafetyGlyphLook look(SafetySeverity severity, bool filled,
                                              const std::optional<QColor> &color,
                                              const std::optional<QString> &label,
                                              const FernloColors &colors);
};

} // namespace korvo::ds

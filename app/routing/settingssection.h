#pragma once
// One section of the settings and its sub-pages, as the registry holds them.
// Whether a section is offered is decided at run time by its visibility
// provider, never by leaving it out of the registry.

#include "core/kernel/providers.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace korvo {

// Always true: the default visibility of a section.
extern const Provider<bool> alwaysVisible;

// The groups a section is listed under, in the order of the hub and the index.
enum class SettingsGroup { identity, display, alerts, device, support, adminTools };
inline constexpr int kSettingsGroupCount = 6;

// The column a block takes when a section page is laid out in two columns.
enum class SettingsColumn { start, end };

// The status line of a section in the index and on the hub.
struct SettingsSummary {
    std::optional<QString> text = {};
    bool attention = false;
    bool operator==(const SettingsSummary &other) const = default;
};
// "SettingsSummary(<text>, attention)"; ", attention" only when set.
[[nodiscard]] QString toString(const SettingsSummary &summary);

// A block the section draws itself: a QML component (a qrc:/qt/qml/... URL).
// Its root item may declare `property string hostPlacement` ("onHub",
// "inIndex" or "onPage"), `property bool hostSelected` and
// `signal openRequested()`; the settings screen sets and connects them.
struct SettingsCustomBlock {
    QUrl component = {};
    SettingsColumn column = SettingsColumn::start;
    const Provider<bool> *visible = nullptr; // null: always
};

// A sub-page; its id is the path segment below its section.
struct SettingsChild {
    QString id;
    const Provider<bool> *visible = nullptr; // null: visible with its section
    QString title = {};
    QString description = {};
    char32_t icon = 0;      // a code point of the icon font
    QUrl component = {};    // the sub-page's content
};

// Its id is the path segment below "/settings" (lower case with hyphens).
struct SettingsSection {
    QString id;
    QString title = {};
    char32_t icon = 0; // a code point of the icon font (Lucide)
    QString description = {};
    SettingsGroup group = SettingsGroup::identity;
    int position = 0; // order within the group, ascending; may be negative
    QList<SettingsCustomBlock> blocks = {};
    const Provider<bool> *visible = &alwaysVisible; // null counts as always
    const Provider<SettingsSummary> *summary = nullptr; // null: no status line
    bool quick = false; // drawn inline on the hub; the default detail of the two panes
    QList<SettingsChild> children = {};
};

} // namespace korvo

#pragma once
// One section of the settings and its sub-pages, as the registry holds them.
// Whether a section is offered is decided at run time by its visibility
// provider, never by leaving it out of the registry.

#include "core/kernel/providers.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>
#include <variant>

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

// The rows of a card block. Each kind may carry a visibility provider (null:
// always shown); the settings screen watches it and the providers a row shows.

// A switch showing `value`; flipping it calls `onChanged` with the new value.
struct SettingsToggle {
    QString label;
    const Provider<bool> *value = nullptr;
    std::function<void(ProviderContainer &, bool)> onChanged = {};
    std::optional<QString> subtitle = {};
    char32_t icon = 0; // 0: no glyph
    const Provider<bool> *visible = nullptr;
};

// Goes to "/settings/" + target ("developer/logs"); the summary's text is its value.
struct SettingsNavigate {
    QString label;
    QString target;
    char32_t icon = 0;
    const Provider<SettingsSummary> *summary = nullptr; // null: the empty summary
    const Provider<bool> *visible = nullptr;
};

// Runs `onTap` with the tapped row and the container. A destructive action
// shows the fixed destructive glyph instead of its own icon.
struct SettingsAction {
    QString label;
    std::function<QCoro::Task<>(QObject *row, ProviderContainer &)> onTap = {};
    std::optional<QString> subtitle = {};
    char32_t icon = 0;
    bool destructive = false;
    const Provider<bool> *visible = nullptr;
};
// The glyph of every destructive action (Lucide).
inline constexpr char32_t kSettingsDestructiveGlyph = 0xE18E;

// Opens the address that `uri` gives in the external browser.
struct SettingsLink {
    QString label;
    char32_t icon = 0;
    const Provider<QUrl> *uri = nullptr;
    const Provider<bool> *visible = nullptr;
};

// A read-only row showing the text `value` gives (nothing for none).
struct SettingsValue {
    QString label;
    const Provider<std::optional<QString>> *value = nullptr;
    const Provider<bool> *visible = nullptr;
};

// A row the section draws itself: a QML component (a qrc:/qt/qml/... URL).
struct SettingsCustomItem {
    QUrl component = {};
    const Provider<bool> *visible = nullptr;
};

using SettingsItem =
    std::variant<SettingsToggle, SettingsNavigate, SettingsAction, SettingsLink, SettingsValue, SettingsCustomItem>;
// The visibility provider of any item kind; null for always.
[[nodiscard]] inline const Provider<bool> *visibilityOf(const SettingsItem &item)
{
    return std::visit([](const auto &kind) { return kind.visible; }, item);
}

// A card of rows with the title as its header, drawn by the settings screen.
struct SettingsCardBlock {
    QString title;
    QList<SettingsItem> items = {};
    SettingsColumn column = SettingsColumn::start;
    const Provider<bool> *visible = nullptr; // null: always
};

// One block of a section page: a custom block or a card block, with the
// column and visibility of either at hand.
struct SettingsBlock {
    SettingsBlock(SettingsCustomBlock custom) // NOLINT: a block of either kind stands for a block
        : column(custom.column)
        , visible(custom.visible)
        , content(std::move(custom))
    {
    }
    SettingsBlock(SettingsCardBlock card) // NOLINT
        : column(card.column)
        , visible(card.visible)
        , content(std::move(card))
    {
    }

    [[nodiscard]] const SettingsCustomBlock *custom() const { return std::get_if<SettingsCustomBlock>(&content); }
    [[nodiscard]] const SettingsCardBlock *card() const { return std::get_if<SettingsCardBlock>(&content); }

    SettingsColumn column;
    const Provider<bool> *visible; // null: always
    std::variant<SettingsCustomBlock, SettingsCardBlock> content;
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
    QList<SettingsBlock> blocks = {};
    const Provider<bool> *visible = &alwaysVisible; // null counts as always
    const Provider<SettingsSummary> *summary = nullptr; // null: no status line
    bool quick = false; // drawn inline on the hub; the default detail of the two panes
    QList<SettingsChild> children = {};
};

} // namespace korvo

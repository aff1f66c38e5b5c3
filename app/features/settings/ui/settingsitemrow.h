#pragma once
// The rows of a card block as QML draws them: one typed value per visible
// item, with what its row shows read from the item's providers, and a list
// model over them that updates rows in place while the items stay the same.

#include "routing/settingssection.h"
#include "ui/viewmodel/keyedrowsmodel.h"

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace korvo {

// The kinds of row, for QML to pick a row by.
class SettingsItemKind : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("an enum")
public:
    enum Kind { Toggle, Navigate, Action, Link, Value, Custom };
    Q_ENUM(Kind)
};

// One row of a card block. `block` and `item` are the item's place in its
// section (declaration order, hidden ones counted), by which the screen
// finds what a tap runs.
struct SettingsItemRow {
    Q_GADGET
    QML_VALUE_TYPE(settingsItemRow)
    Q_PROPERTY(int kind READ kindValue CONSTANT)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(QString subtitle MEMBER subtitle CONSTANT)
    Q_PROPERTY(int icon MEMBER icon CONSTANT)
    Q_PROPERTY(bool on MEMBER on CONSTANT)
    Q_PROPERTY(QString value MEMBER value CONSTANT)
    Q_PROPERTY(bool attention MEMBER attention CONSTANT)
    Q_PROPERTY(QUrl component MEMBER component CONSTANT)
    Q_PROPERTY(int block MEMBER block CONSTANT)
    Q_PROPERTY(int item MEMBER item CONSTANT)
public:
    SettingsItemKind::Kind kind = SettingsItemKind::Value;
    QString label;
    QString subtitle;
    int icon = -1; // the leading glyph; -1 for none
    bool on = false; // a toggle's value
    QString value;   // a navigate row's summary text, a value row's text
    bool attention = false;
    QUrl component; // a custom item's view
    int block = -1;
    int item = -1;

    [[nodiscard]] int kindValue() const { return kind; }
    // Rows with the same key stand for the same item.
    [[nodiscard]] bool sameItem(const SettingsItemRow &other) const
    {
        return kind == other.kind && block == other.block && item == other.item;
    }
    bool operator==(const SettingsItemRow &other) const = default;
};

// What a card block reads: visibilities and toggle values, summaries, texts.
struct SettingsItemSource {
    std::function<bool(const Provider<bool> &)> flag;
    std::function<SettingsSummary(const Provider<SettingsSummary> &)> summary;
    std::function<std::optional<QString>(const Provider<std::optional<QString>> &)> text;
};

// The rows of the visible items of `card`, the `block`-th block of its section.
[[nodiscard]] QList<SettingsItemRow> settingsItemRows(const SettingsCardBlock &card, int block,
                                                      const SettingsItemSource &source);

// The rows of a card block; each row also gives the block it belongs to
// (the model's parent) as `entry`.
class SettingsItemRowsModel : public KeyedRowsModel<SettingsItemRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by SettingsEntry")
public:
    enum Role { RowRole = Qt::UserRole + 1, EntryRole };

    using KeyedRowsModel::KeyedRowsModel;

    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    void setRows(const QList<SettingsItemRow> &rows);
};

} // namespace korvo

#pragma once
// What the hub, the index and a section body draw, computed from the
// registry: identity blocks, the quick block, group cards and their rows,
// group labels, index rows and the blocks of a page. QML draws one delegate
// per entry and decides nothing.

#include "routing/settingssection.h"
#include "settingsitemrow.h"

#include <QObject>
#include <QQuickItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace korvo {

// The kinds of entry, for QML to pick a delegate by.
class SettingsEntryKind : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("an enum")
public:
    enum Kind {
        Identity, // a section's first visible block in an identity host
        Quick,    // the quick section's first visible block inline, maybe with an extra row
        Card,     // a group's card of hub rows (`rows`)
        Label,    // an index group label and its caption
        Row,      // a hub or index row of a section
        Block,    // one custom block of a section page
        CardBlock, // one card block of a section page: its title and `items`
    };
    Q_ENUM(Kind)
};

struct SettingsEntryData {
    SettingsEntryKind::Kind kind = SettingsEntryKind::Row;
    QString sectionId;
    QUrl component;
    SettingsColumn column = SettingsColumn::start;
    QString placement; // "onHub", "inIndex" or "onPage"
    bool selected = false;
    QString label;
    QString caption;
    QString title;
    int icon = 0;
    QString value;
    bool attention = false;
    QString extraRowTitle;
    QList<SettingsEntryData> rows;
    QList<SettingsItemRow> items; // a card block's visible rows

    // Entries with the same key are the same thing on screen: a change of
    // anything else updates the delegate in place.
    [[nodiscard]] QString key() const;
    bool operator==(const SettingsEntryData &other) const = default;
};

// What the entries read: a block's or an item's visibility, a toggle's
// value, a section's or a row's summary and a value row's text.
struct SettingsEntrySource {
    std::function<bool(const Provider<bool> &)> visible;
    std::function<SettingsSummary(const Provider<SettingsSummary> &)> summary;
    std::function<std::optional<QString>(const Provider<std::optional<QString>> &)> text;

    [[nodiscard]] QList<SettingsBlock> visibleBlocks(const SettingsSection &section) const;
    [[nodiscard]] SettingsSummary summaryOf(const SettingsSection &section) const;
};

// "All " + lower-cased title + " settings".
[[nodiscard]] QString settingsAllRowTitle(const QString &sectionTitle);

// The hub of `sections` (visible, in display order).
[[nodiscard]] QList<SettingsEntryData> settingsHubEntries(const QList<SettingsSection> &sections,
                                                          const SettingsEntrySource &source);
// The index of `sections` with `selectedId` the open section.
[[nodiscard]] QList<SettingsEntryData> settingsIndexEntries(const QList<SettingsSection> &sections,
                                                            const QString &selectedId,
                                                            const SettingsEntrySource &source);
// The visible blocks of a section page, in declaration order.
[[nodiscard]] QList<SettingsEntryData> settingsBodyEntries(const SettingsSection &section,
                                                           const SettingsEntrySource &source);

// What the rows of a card block do; the screen's model answers for the
// entries it owns.
class SettingsItemActions {
public:
    virtual ~SettingsItemActions() = default;
    virtual void toggleItem(const SettingsItemRow &row, bool value) = 0;
    // Runs an action or opens a link (`view` the row drawn); for a navigate
    // row, the path to go to, else "".
    virtual QString activateItem(const SettingsItemRow &row, QQuickItem *view) = 0;
};

// One entry as QML sees it. Its key never changes; the rest follows update().
class SettingsEntry : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by SettingsScreenModel")
    Q_PROPERTY(int kind READ kind CONSTANT)
    Q_PROPERTY(QString sectionId READ sectionId CONSTANT)
    Q_PROPERTY(QUrl component READ component CONSTANT)
    Q_PROPERTY(bool endColumn READ endColumn NOTIFY changed)
    Q_PROPERTY(QString placement READ placement NOTIFY changed)
    Q_PROPERTY(bool selected READ selected NOTIFY changed)
    Q_PROPERTY(QString label READ label NOTIFY changed)
    Q_PROPERTY(QString caption READ caption NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(int icon READ icon NOTIFY changed)
    Q_PROPERTY(QString value READ value NOTIFY changed)
    Q_PROPERTY(bool attention READ attention NOTIFY changed)
    Q_PROPERTY(QString extraRowTitle READ extraRowTitle NOTIFY changed)
    Q_PROPERTY(QList<QObject *> rows READ rows NOTIFY rowsChanged)
    Q_PROPERTY(korvo::SettingsItemRowsModel *items READ items CONSTANT)

public:
    explicit SettingsEntry(SettingsEntryData data, QObject *parent = nullptr);

    [[nodiscard]] const SettingsEntryData &data() const { return m_data; }
    void update(const SettingsEntryData &data);

    [[nodiscard]] int kind() const { return m_data.kind; }
    [[nodiscard]] QString sectionId() const { return m_data.sectionId; }
    [[nodiscard]] QUrl component() const { return m_data.component; }
    [[nodiscard]] bool endColumn() const { return m_data.column == SettingsColumn::end; }
    [[nodiscard]] QString placement() const { return m_data.placement; }
    [[nodiscard]] bool selected() const { return m_data.selected; }
    [[nodiscard]] QString label() const { return m_data.label; }
    [[nodiscard]] QString caption() const { return m_data.caption; }
    [[nodiscard]] QString title() const { return m_data.title; }
    [[nodiscard]] int icon() const { return m_data.icon; }
    [[nodiscard]] QString value() const { return m_data.value; }
    [[nodiscard]] bool attention() const { return m_data.attention; }
    [[nodiscard]] QString extraRowTitle() const { return m_data.extraRowTitle; }
    [[nodiscard]] QList<QObject *> rows() const;
    [[nodiscard]] SettingsItemRowsModel *items() const { return m_items; }
    // A card block's row flipped or tapped, handed to the owning model.
    Q_INVOKABLE void toggle(const korvo::SettingsItemRow &row, bool value);
    Q_INVOKABLE QString activate(const korvo::SettingsItemRow &row, QQuickItem *view);

Q_SIGNALS:
    void changed();
    void rowsChanged();

private:
    SettingsEntryData m_data;
    QList<SettingsEntry *> m_rows;
    SettingsItemRowsModel *m_items;
};

// Brings `entries` (owned by `owner`) in line with `data`: updated in place
// when the keys are the same, else remade. True when the list was remade.
bool syncSettingsEntries(QList<SettingsEntry *> &entries, const QList<SettingsEntryData> &data, QObject *owner);

} // namespace korvo

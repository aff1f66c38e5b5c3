#pragma once

#include "data/sitedata/model/fieldconfig.h"
#include "data/sitedata/model/korvospec.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvo {

// The readers below throw ModelTypeError on a missing required key or a
// wrong JSON type; unknown keys are dropped. Within a dashboard an element
// that does not read (a panel, a nested panel, a variable) fails alone: it is
// kept as a refused element with its JSON as it came. The writers write every
// key, absent values as null, and refused elements as they came, so written
// JSON reads back equal.

struct DataSourceRef {
    QString uid;
    std::optional<QString> type;

    [[nodiscard]] static DataSourceRef fromJson(const QJsonObject &o);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const DataSourceRef &, const DataSourceRef &) = default;
};

// One query of a panel; no defaults are filled in here.
struct Target {
    QString refId;
    QString rawSql;
    std::optional<DataSourceRef> datasource;
    std::optional<QString> format;

    [[nodiscard]] static Target fromJson(const QJsonObject &o);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const Target &, const Target &) = default;
};

// A panel's place on the dashboard grid, in grid units. Read clamped to what
// the grid can place, which every rule of the grid places as it would the
// value written (a width past the 24 columns is the full width, a column past
// either edge is pushed back inside), so sums of them stay far from overflow.
struct GridPos {
    static constexpr int columns = 24;
    static constexpr int maxRows = 1'000'000;

    int h = 0;
    int w = 0;
    int x = 0;
    int y = 0;

    [[nodiscard]] static GridPos fromJson(const QJsonObject &o);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const GridPos &, const GridPos &) = default;
};

struct PanelLink {
    QString title;
    QString url;
    std::optional<bool> targetBlank;

    [[nodiscard]] static PanelLink fromJson(const QJsonObject &o);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const PanelLink &, const PanelLink &) = default;
};

// Whether panels of the type run queries. Rows and text panels load no
// data: their targets are never read, only kept as they came.
[[nodiscard]] bool panelTypeLoadsData(const QString &type);

// A panel of the grid, or a row whose folded panels are kept nested. A
// refused panel has no type, keeps the id, place and title it could read
// and draws as an error card; it loads no data. A refused row keeps its type,
// its collapsed flag and its folded panels (each read on its own), so that
// it still heads its section.
struct Panel {
    QString type;
    int id = 0;
    GridPos gridPos;
    QString title;
    std::optional<FieldConfig> fieldConfig;
    QList<Target> targets;
    QJsonObject options;
    std::optional<DataSourceRef> datasource;
    std::optional<QString> description;
    std::optional<QList<PanelLink>> links;
    std::optional<QList<Panel>> panels;
    std::optional<bool> collapsed;
    std::optional<QString> repeat;
    std::optional<QString> repeatDirection;
    std::optional<KorvoBinding> korvo;
    std::optional<RefusedElement> refused;
    // The "targets" of a panel that loads no data, as they came (none when
    // absent, null or empty); written back in place of `targets`.
    std::optional<QJsonValue> keptTargets;

    [[nodiscard]] static Panel fromJson(const QJsonObject &o);
    // One element of a panel list: a panel, or a refused one placed below
    // `previous` (the element before it) when its own place does not read.
    [[nodiscard]] static Panel fromListElement(const QJsonValue &element, const Panel *previous);
    // A refused panel's JSON as it came, else toJson().
    [[nodiscard]] QJsonValue toJsonValue() const;
    [[nodiscard]] QJsonObject toJson() const;
    // Out of line: QList<Panel> can only compare once Panel's own == is declared.
    friend bool operator==(const Panel &, const Panel &);
};

// The saved range as authored, not parsed.
struct DashboardTimeRange {
    QString from;
    QString to;

    [[nodiscard]] static DashboardTimeRange fromJson(const QJsonObject &o);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const DashboardTimeRange &, const DashboardTimeRange &) = default;
};

// A dashboard variable; current and options are read leniently.
struct TemplateVariable {
    QString name;
    QString type;
    std::optional<QString> query;
    std::optional<QString> current;
    QStringList options;
    bool multi = false;
    bool includeAll = false;
    std::optional<QString> allValue;

    [[nodiscard]] static TemplateVariable fromJson(const QJsonObject &o);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const TemplateVariable &, const TemplateVariable &) = default;
};

// A variable that could not be read, at its place in the list.
struct RefusedVariable {
    qsizetype index = 0;
    RefusedElement element;
    friend bool operator==(const RefusedVariable &, const RefusedVariable &) = default;
};

// A list, or an object holding it under "list"; entries that do not read
// (non-objects among them) are left out, and kept in `refused` when given.
[[nodiscard]] QList<TemplateVariable> templatingFromJson(const QJsonValue &value,
                                                         QList<RefusedVariable> *refused = nullptr);
// Never fails: an element becomes its value, its text or its text form.
[[nodiscard]] QStringList templateOptionsFromJson(const QJsonValue &value);
// A string, or the "value" of an object (lists joined with ","); else absent.
[[nodiscard]] std::optional<QString> currentValueFromJson(const QJsonValue &value);

// One site dashboard as the dashboard service stores it.
struct Dashboard {
    QString uid;
    QString title;
    QList<Panel> panels;
    // The variables that read; the bar offers only these.
    QList<TemplateVariable> templating;
    // Written back at their places among `templating`.
    QList<RefusedVariable> refusedTemplating;
    std::optional<DashboardTimeRange> time;
    std::optional<QString> timezone;
    std::optional<QString> refresh;
    std::optional<int> schemaVersion;
    std::optional<int> version;
    std::optional<KorvoSpec> korvo;

    // Fails whole only on the dashboard's own keys (a panel list that is not
    // a list among them); elements fail alone.
    [[nodiscard]] static Dashboard fromJson(const QJsonObject &o);
    // One line for each refused element (panels, nested ones too, and
    // variables), naming the element and the field: panel 4 "Flow" (panels[2]): gridPos.w must be a number.
    [[nodiscard]] QStringList refusedElementNotes() const;
    // The variables and the refused ones, each at its place.
    [[nodiscard]] QJsonArray templatingToJson() const;
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const Dashboard &, const Dashboard &) = default;
};

} // namespace korvo

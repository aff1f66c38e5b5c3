#pragma once

#include "data/sitedata/model/fieldconfig.h"
#include "data/sitedata/model/korvospec.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvo {

// The readers below throw ModelTypeError on a missing required key or a
// wrong JSON type, failing the whole dashboard; unknown keys are dropped.
// The writers write every key, absent values as null, so written JSON reads
// back equal.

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

// A panel of the grid, or a row whose folded panels are kept nested.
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

    [[nodiscard]] static Panel fromJson(const QJsonObject &o);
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

// A list, or an object holding it under "list"; non-object entries are skipped.
[[nodiscard]] QList<TemplateVariable> templatingFromJson(const QJsonValue &value);
// Never fails: an element becomes its value, its text or its text form.
[[nodiscard]] QStringList templateOptionsFromJson(const QJsonValue &value);
// A string, or the "value" of an object (lists joined with ","); else absent.
[[nodiscard]] std::optional<QString> currentValueFromJson(const QJsonValue &value);

// One site dashboard as the dashboard service stores it.
struct Dashboard {
    QString uid;
    QString title;
    QList<Panel> panels;
    QList<TemplateVariable> templating;
    std::optional<DashboardTimeRange> time;
    std::optional<QString> timezone;
    std::optional<QString> refresh;
    std::optional<int> schemaVersion;
    std::optional<int> version;
    std::optional<KorvoSpec> korvo;

    [[nodiscard]] static Dashboard fromJson(const QJsonObject &o);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const Dashboard &, const Dashboard &) = default;
};

} // namespace korvo

#include "data/sitedata/model/dashboard.h"

#include "data/sitedata/model/jsonfields.h"

#include <algorithm>

namespace korvo {

using namespace Qt::StringLiterals;
using namespace modeljson;

DataSourceRef DataSourceRef::fromJson(const QJsonObject &o)
{
    return {requiredString(o, "DataSourceRef", "uid"_L1), optionalString(o, "DataSourceRef", "type"_L1)};
}

QJsonObject DataSourceRef::toJson() const
{
    return {{u"uid"_s, uid}, {u"type"_s, orNull(type)}};
}

Target Target::fromJson(const QJsonObject &o)
{
    constexpr const char *cls = "Target";
    Target t;
    t.refId = requiredString(o, cls, "refId"_L1);
    t.rawSql = requiredString(o, cls, "rawSql"_L1);
    if (const auto datasource = optionalObject(o, cls, "datasource"_L1))
        t.datasource = DataSourceRef::fromJson(*datasource);
    t.format = optionalString(o, cls, "format"_L1);
    return t;
}

QJsonObject Target::toJson() const
{
    return {{u"refId"_s, refId}, {u"rawSql"_s, rawSql}, {u"datasource"_s, modelOrNull(datasource)},
            {u"format"_s, orNull(format)}};
}

GridPos GridPos::fromJson(const QJsonObject &o)
{
    return {std::clamp(requiredWhole(o, "GridPos", "h"_L1), 0, maxRows),
            std::clamp(requiredWhole(o, "GridPos", "w"_L1), 0, columns),
            std::clamp(requiredWhole(o, "GridPos", "x"_L1), -columns, columns),
            std::clamp(requiredWhole(o, "GridPos", "y"_L1), -maxRows, maxRows)};
}

QJsonObject GridPos::toJson() const
{
    return {{u"h"_s, h}, {u"w"_s, w}, {u"x"_s, x}, {u"y"_s, y}};
}

PanelLink PanelLink::fromJson(const QJsonObject &o)
{
    return {requiredString(o, "PanelLink", "title"_L1), requiredString(o, "PanelLink", "url"_L1),
            optionalBool(o, "PanelLink", "targetBlank"_L1)};
}

QJsonObject PanelLink::toJson() const
{
    return {{u"title"_s, title}, {u"url"_s, url}, {u"targetBlank"_s, orNull(targetBlank)}};
}

Panel Panel::fromJson(const QJsonObject &o)
{
    constexpr const char *cls = "Panel";
    Panel p;
    p.type = requiredString(o, cls, "type"_L1);
    p.id = requiredWhole(o, cls, "id"_L1);
    p.gridPos = GridPos::fromJson(requiredObject(o, cls, "gridPos"_L1));
    p.title = optionalString(o, cls, "title"_L1).value_or(QString());
    if (const auto fieldConfig = optionalObject(o, cls, "fieldConfig"_L1))
        p.fieldConfig = FieldConfig::fromJson(*fieldConfig);
    if (const auto targets = optionalArray(o, cls, "targets"_L1))
        p.targets = objectList<Target>(*targets, cls, "targets"_L1);
    p.options = optionalObject(o, cls, "options"_L1).value_or(QJsonObject());
    if (const auto datasource = optionalObject(o, cls, "datasource"_L1))
        p.datasource = DataSourceRef::fromJson(*datasource);
    p.description = optionalString(o, cls, "description"_L1);
    if (const auto links = optionalArray(o, cls, "links"_L1))
        p.links = objectList<PanelLink>(*links, cls, "links"_L1);
    if (const auto panels = optionalArray(o, cls, "panels"_L1))
        p.panels = objectList<Panel>(*panels, cls, "panels"_L1);
    p.collapsed = optionalBool(o, cls, "collapsed"_L1);
    p.repeat = optionalString(o, cls, "repeat"_L1);
    p.repeatDirection = optionalString(o, cls, "repeatDirection"_L1);
    if (const auto binding = optionalObject(o, cls, "korvo"_L1))
        p.korvo = KorvoBinding::fromJson(*binding);
    return p;
}

bool operator==(const Panel &, const Panel &) = default;

QJsonObject Panel::toJson() const
{
    return {
        {u"type"_s, type},
        {u"id"_s, id},
        {u"gridPos"_s, gridPos.toJson()},
        {u"title"_s, title},
        {u"fieldConfig"_s, modelOrNull(fieldConfig)},
        {u"targets"_s, toJsonList(targets)},
        {u"options"_s, options},
        {u"datasource"_s, modelOrNull(datasource)},
        {u"description"_s, orNull(description)},
        {u"links"_s, listOrNull(links)},
        {u"panels"_s, listOrNull(panels)},
        {u"collapsed"_s, orNull(collapsed)},
        {u"repeat"_s, orNull(repeat)},
        {u"repeatDirection"_s, orNull(repeatDirection)},
        {u"korvo"_s, modelOrNull(korvo)},
    };
}

DashboardTimeRange DashboardTimeRange::fromJson(const QJsonObject &o)
{
    return {requiredString(o, "DashboardTimeRange", "from"_L1), requiredString(o, "DashboardTimeRange", "to"_L1)};
}

QJsonObject DashboardTimeRange::toJson() const
{
    return {{u"from"_s, from}, {u"to"_s, to}};
}

TemplateVariable TemplateVariable::fromJson(const QJsonObject &o)
{
    constexpr const char *cls = "TemplateVariable";
    TemplateVariable v;
    v.name = requiredString(o, cls, "name"_L1);
    v.type = requiredString(o, cls, "type"_L1);
    v.query = optionalString(o, cls, "query"_L1);
    v.current = currentValueFromJson(rawValue(o, "current"_L1));
    const QJsonValue options = rawValue(o, "options"_L1);
    if (!options.isNull())
        v.options = templateOptionsFromJson(options);
    v.multi = optionalBool(o, cls, "multi"_L1).value_or(false);
    v.includeAll = optionalBool(o, cls, "includeAll"_L1).value_or(false);
    v.allValue = optionalString(o, cls, "allValue"_L1);
    return v;
}

QJsonObject TemplateVariable::toJson() const
{
    return {
        {u"name"_s, name},
        {u"type"_s, type},
        {u"query"_s, orNull(query)},
        {u"current"_s, orNull(current)},
        {u"options"_s, QJsonArray::fromStringList(options)},
        {u"multi"_s, multi},
        {u"includeAll"_s, includeAll},
        {u"allValue"_s, orNull(allValue)},
    };
}

QList<TemplateVariable> templatingFromJson(const QJsonValue &value)
{
    const QJsonValue list = value.isObject() ? value.toObject().value("list"_L1) : value;
    QList<TemplateVariable> out;
    if (!list.isArray())
        return out;
    for (const QJsonValue &element : list.toArray()) {
        if (element.isObject())
            out.append(TemplateVariable::fromJson(element.toObject()));
    }
    return out;
}

QStringList templateOptionsFromJson(const QJsonValue &value)
{
    QStringList out;
    if (!value.isArray())
        return out;
    for (const QJsonValue &element : value.toArray()) {
        if (!element.isObject()) {
            out.append(textForm(element));
            continue;
        }
        const QJsonObject option = element.toObject();
        const QJsonValue optionValue = rawValue(option, "value"_L1);
        const QJsonValue optionText = rawValue(option, "text"_L1);
        if (!optionValue.isNull())
            out.append(textForm(optionValue));
        else if (!optionText.isNull())
            out.append(textForm(optionText));
        else
            out.append(QString());
    }
    return out;
}

std::optional<QString> currentValueFromJson(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (!value.isObject())
        return std::nullopt;
    const QJsonValue selected = rawValue(value.toObject(), "value"_L1);
    if (selected.isNull())
        return std::nullopt;
    if (!selected.isArray())
        return textForm(selected);
    QStringList parts;
    for (const QJsonValue &element : selected.toArray())
        parts.append(textForm(element));
    return parts.join(u',');
}

Dashboard Dashboard::fromJson(const QJsonObject &o)
{
    constexpr const char *cls = "Dashboard";
    Dashboard d;
    d.uid = requiredString(o, cls, "uid"_L1);
    d.title = requiredString(o, cls, "title"_L1);
    const auto panels = optionalArray(o, cls, "panels"_L1);
    if (!panels)
        typeError(cls, "panels"_L1, "a list");
    d.panels = objectList<Panel>(*panels, cls, "panels"_L1);
    const QJsonValue templating = rawValue(o, "templating"_L1);
    if (!templating.isNull())
        d.templating = templatingFromJson(templating);
    if (const auto time = optionalObject(o, cls, "time"_L1))
        d.time = DashboardTimeRange::fromJson(*time);
    d.timezone = optionalString(o, cls, "timezone"_L1);
    d.refresh = optionalString(o, cls, "refresh"_L1);
    d.schemaVersion = optionalWhole(o, cls, "schemaVersion"_L1);
    d.version = optionalWhole(o, cls, "version"_L1);
    if (const auto spec = optionalObject(o, cls, "korvo"_L1))
        d.korvo = KorvoSpec::fromJson(*spec);
    return d;
}

QJsonObject Dashboard::toJson() const
{
    return {
        {u"uid"_s, uid},
        {u"title"_s, title},
        {u"panels"_s, toJsonList(panels)},
        {u"templating"_s, toJsonList(templating)},
        {u"time"_s, modelOrNull(time)},
        {u"timezone"_s, orNull(timezone)},
        {u"refresh"_s, orNull(refresh)},
        {u"schemaVersion"_s, orNull(schemaVersion)},
        {u"version"_s, orNull(version)},
        {u"korvo"_s, modelOrNull(korvo)},
    };
}

} // namespace korvo

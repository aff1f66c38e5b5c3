#include "data/sitedata/model/dashboard.h"

#include "core/json/strictjson.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>
#include <limits>

namespace korvo {

using namespace Qt::StringLiterals;
using namespace modeljson;

namespace {

QJsonArray panelsToJson(const QList<Panel> &panels)
{
    QJsonArray out;
    for (const Panel &panel : panels)
        out.append(panel.toJsonValue());
    return out;
}

// A whole number that fits, or none.
std::optional<int> wholeOrNone(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double truncated = std::trunc(value.toDouble());
    if (!(truncated >= std::numeric_limits<int>::min() && truncated <= std::numeric_limits<int>::max()))
        return std::nullopt;
    return static_cast<int>(truncated);
}

void notePanels(const QList<Panel> &panels, const QString &listPath, QStringList &notes)
{
    for (qsizetype i = 0; i < panels.size(); ++i) {
        const Panel &panel = panels.at(i);
        const QString path = listPath + u'[' + QString::number(i) + u']';
        if (panel.refused) {
            QString name = u"panel "_s + QString::number(panel.id);
            if (!panel.title.isEmpty())
                name += u" \""_s + panel.title + u'"';
            notes.append(name + u" ("_s + path + u"): "_s + panel.refused->fieldAndReason());
        } else if (panel.fieldConfig && panel.fieldConfig->defaults.unreadMappings) {
            QString name = u"panel "_s + QString::number(panel.id);
            if (!panel.title.isEmpty())
                name += u" \""_s + panel.title + u'"';
            notes.append(name + u" ("_s + path + u"): fieldConfig.defaults."_s
                         + panel.fieldConfig->defaults.unreadMappings->fieldAndReason()
                         + u" (drawn without its value mappings)"_s);
        }
        if (panel.panels)
            notePanels(*panel.panels, path + u".panels"_s, notes);
    }
}

// A row's folded panels, each read on its own.
QList<Panel> readNestedPanels(const QJsonArray &panels)
{
    QList<Panel> inner;
    inner.reserve(panels.size());
    for (const QJsonValue &element : panels)
        inner.append(Panel::fromListElement(element, inner.isEmpty() ? nullptr : &inner.constLast()));
    return inner;
}

} // namespace

bool panelTypeLoadsData(const QString &type)
{
    return type != u"row"_s && type != u"text"_s;
}

QString RefusedElement::fieldAndReason() const
{
    return field.isEmpty() ? reason : field + u' ' + reason;
}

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
    const QJsonObject gridPos = requiredObject(o, cls, "gridPos"_L1);
    p.gridPos = nested(u"gridPos"_s, [&] { return GridPos::fromJson(gridPos); });
    p.title = optionalString(o, cls, "title"_L1).value_or(QString());
    if (const auto fieldConfig = optionalObject(o, cls, "fieldConfig"_L1))
        p.fieldConfig = nested(u"fieldConfig"_s, [&] { return FieldConfig::fromJson(*fieldConfig); });
    if (!panelTypeLoadsData(p.type)) {
        // Nothing runs them: kept as they came, whatever they hold.
        const QJsonValue targets = rawValue(o, "targets"_L1);
        if (!targets.isNull() && !(targets.isArray() && targets.toArray().isEmpty()))
            p.keptTargets = targets;
    } else if (const auto targets = optionalArray(o, cls, "targets"_L1)) {
        p.targets = objectList<Target>(*targets, cls, "targets"_L1);
    }
    p.options = optionalObject(o, cls, "options"_L1).value_or(QJsonObject());
    if (const auto datasource = optionalObject(o, cls, "datasource"_L1))
        p.datasource = nested(u"datasource"_s, [&] { return DataSourceRef::fromJson(*datasource); });
    p.description = optionalString(o, cls, "description"_L1);
    if (const auto links = optionalArray(o, cls, "links"_L1))
        p.links = objectList<PanelLink>(*links, cls, "links"_L1);
    // A row's folded panels fail alone, like the dashboard's own.
    if (const auto panels = optionalArray(o, cls, "panels"_L1))
        p.panels = readNestedPanels(*panels);
    p.collapsed = optionalBool(o, cls, "collapsed"_L1);
    p.repeat = optionalString(o, cls, "repeat"_L1);
    p.repeatDirection = optionalString(o, cls, "repeatDirection"_L1);
    if (const auto binding = optionalObject(o, cls, "korvo"_L1))
        p.korvo = nested(u"korvo"_s, [&] { return KorvoBinding::fromJson(*binding); });
    return p;
}

Panel Panel::fromListElement(const QJsonValue &element, const Panel *previous)
{
    try {
        if (!element.isObject())
            throw ModelTypeError(u"Panel must be an object"_s, QString(), u"must be an object"_s);
        return fromJson(element.toObject());
    } catch (const ModelReadError &error) {
        Panel p;
        p.refused = RefusedElement{element, error.field(), error.reason()};
        const QJsonObject o = element.toObject();
        p.id = wholeOrNone(o.value("id"_L1)).value_or(0);
        p.title = o.value("title"_L1).toString();
        // A row that does not read still heads its section: its folded panels
        // are read one by one whatever failed in the row itself.
        if (o.value("type"_L1).toString() == u"row"_s) {
            p.type = u"row"_s;
            if (const QJsonValue collapsed = o.value("collapsed"_L1); collapsed.isBool())
                p.collapsed = collapsed.toBool();
            if (const QJsonValue nested = o.value("panels"_L1); nested.isArray())
                p.panels = readNestedPanels(nested.toArray());
        }
        const QJsonObject grid = o.value("gridPos"_L1).toObject();
        const auto h = wholeOrNone(grid.value("h"_L1));
        const auto w = wholeOrNone(grid.value("w"_L1));
        const auto x = wholeOrNone(grid.value("x"_L1));
        const auto y = wholeOrNone(grid.value("y"_L1));
        if (h && w && x && y) {
            p.gridPos = GridPos{*h, *w, *x, *y};
        } else {
            // Where it cannot say, the card takes a full-width band below the
            // element before it.
            const int below = previous == nullptr ? 0
                : static_cast<int>(std::min<qint64>(qint64(previous->gridPos.y) + std::max(previous->gridPos.h, 0),
                                                    std::numeric_limits<int>::max()));
            p.gridPos = GridPos{4, 24, 0, below};
        }
        return p;
    }
}

QJsonValue Panel::toJsonValue() const
{
    return refused ? refused->json : QJsonValue(toJson());
}

bool operator==(const Panel &, const Panel &) = default;

QJsonObject Panel::toJson() const
{
    if (refused)
        return refused->json.toObject();
    return {
        {u"type"_s, type},
        {u"id"_s, id},
        {u"gridPos"_s, gridPos.toJson()},
        {u"title"_s, title},
        {u"fieldConfig"_s, modelOrNull(fieldConfig)},
        {u"targets"_s, keptTargets ? *keptTargets : QJsonValue(toJsonList(targets))},
        {u"options"_s, options},
        {u"datasource"_s, modelOrNull(datasource)},
        {u"description"_s, orNull(description)},
        {u"links"_s, listOrNull(links)},
        {u"panels"_s, panels ? QJsonValue(panelsToJson(*panels)) : QJsonValue(QJsonValue::Null)},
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

QList<TemplateVariable> templatingFromJson(const QJsonValue &value, QList<RefusedVariable> *refused)
{
    const QJsonValue list = value.isObject() ? value.toObject().value("list"_L1) : value;
    QList<TemplateVariable> out;
    if (!list.isArray())
        return out;
    const QJsonArray elements = list.toArray();
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const QJsonValue element = elements.at(i);
        try {
            if (!element.isObject())
                throw ModelTypeError(u"TemplateVariable must be an object"_s, QString(), u"must be an object"_s);
            out.append(TemplateVariable::fromJson(element.toObject()));
        } catch (const ModelReadError &error) {
            if (refused != nullptr)
                refused->append(RefusedVariable{i, RefusedElement{element, error.field(), error.reason()}});
        }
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
    d.panels.reserve(panels->size());
    for (const QJsonValue &element : *panels)
        d.panels.append(Panel::fromListElement(element, d.panels.isEmpty() ? nullptr : &d.panels.constLast()));
    const QJsonValue templating = rawValue(o, "templating"_L1);
    if (!templating.isNull())
        d.templating = templatingFromJson(templating, &d.refusedTemplating);
    if (const auto time = optionalObject(o, cls, "time"_L1))
        d.time = DashboardTimeRange::fromJson(*time);
    d.timezone = optionalString(o, cls, "timezone"_L1);
    // The dashboard service writes false for no automatic refresh.
    const QJsonValue refresh = rawValue(o, "refresh"_L1);
    if (!(refresh.isBool() && !refresh.toBool()))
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
        {u"panels"_s, panelsToJson(panels)},
        {u"templating"_s, templatingToJson()},
        {u"time"_s, modelOrNull(time)},
        {u"timezone"_s, orNull(timezone)},
        {u"refresh"_s, orNull(refresh)},
        {u"schemaVersion"_s, orNull(schemaVersion)},
        {u"version"_s, orNull(version)},
        {u"korvo"_s, modelOrNull(korvo)},
    };
}

QJsonArray Dashboard::templatingToJson() const
{
    QJsonArray out;
    qsizetype read = 0;
    for (const RefusedVariable &variable : refusedTemplating) {
        while (out.size() < variable.index && read < templating.size())
            out.append(templating.at(read++).toJson());
        out.append(variable.element.json);
    }
    while (read < templating.size())
        out.append(templating.at(read++).toJson());
    return out;
}

QStringList Dashboard::refusedElementNotes() const
{
    QStringList notes;
    notePanels(panels, u"panels"_s, notes);
    for (const RefusedVariable &variable : refusedTemplating) {
        QString name = u"variable"_s;
        const QString variableName = variable.element.json.toObject().value("name"_L1).toString();
        if (!variableName.isEmpty())
            name += u" \""_s + variableName + u'"';
        notes.append(name + u" (templating["_s + QString::number(variable.index) + u"]): "_s
                     + variable.element.fieldAndReason());
    }
    return notes;
}

} // namespace korvo

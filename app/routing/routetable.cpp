/*
 * Turns a parsed location into the chain of routes it names, outermost first, and reads redirects
 * and screen arguments from that chain. The constructor builds a tree of nodes from fixed patterns
 * and the settings sections; match walks it depth first and fills copies of the nodes' routes,
 * leaving the tree unchanged. routeRedirect then looks in the chain for team tabs and hidden
 * settings pages, while routeArguments serves one level at a time. settingsRouteForSections works
 * on a section list directly, without the tree.
 */
#include "routing/routetable.h"

#include <QRegularExpression>

namespace korvo::routing {

using namespace Qt::StringLiterals;

namespace {

// "+7" gives 7, while "7.5" and an empty text fail the pattern. "3000000000" passes it but
// overflows int, so toInt clears ok and the result is nothing.
std::optional<int> wholeNumber(const std::optional<QString> &text)
{
    static const QRegularExpression digits(u"^[+-]?[0-9]+$"_s);
    if (!text || !digits.match(*text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const int value = text->toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// Searches from the back, so the last item with the key wins. A missing key and a blank value both
// come back empty, which lets callers test isEmpty alone.
QString trimmedValue(const QueryItems &query, QStringView key)
{
    for (auto it = query.crbegin(); it != query.crend(); ++it) {
        if (it->first == key)
            return it->second.trimmed();
    }
    return {};
}

// The query spells the tab "oncall", but teamTabName gives the screen "onCall"; the two spellings
// are not interchangeable. A missing or unknown tab falls back to people.
TeamTab teamTab(const std::optional<QString> &text)
{
    if (text == u"oncall"_s)
        return TeamTab::onCall;
    if (text == u"escalation"_s)
        return TeamTab::escalation;
    return TeamTab::people;
}

QString teamTabName(TeamTab tab)
{
    switch (tab) {
    case TeamTab::onCall:
        return u"onCall"_s;
    case TeamTab::escalation:
        return u"escalation"_s;
    case TeamTab::people:
        break;
    }
    return u"people"_s;
}

// Leaves the key out instead of storing an empty value, so absent and empty stay distinct in the
// map.
void putIfSet(QVariantMap &map, const QString &key, const std::optional<QString> &value)
{
    if (value)
        map.insert(key, *value);
}

RouteMatch route(RouteKind kind, int branch, bool detail = false, bool selfAnimated = false)
{
    RouteMatch m;
    m.kind = kind;
    m.branch = branch;
    m.detail = detail;
    m.selfAnimated = selfAnimated;
    return m;
}

} // namespace

QString screenName(RouteKind kind)
{
    switch (kind) {
    case RouteKind::commandCenter: return u"CommandCenterScreen"_s;
    case RouteKind::approval: return u"ApprovalScreen"_s;
    case RouteKind::dashboardList: return u"DashboardListScreen"_s;
    case RouteKind::dashboardViewer: return u"DashboardViewerScreen"_s;
    case RouteKind::alertList: return u"AlertListScreen"_s;
    case RouteKind::manageTeam:
    case RouteKind::teamOnCall:
    case RouteKind::teamEscalation: return u"ManageTeamScreen"_s;
    case RouteKind::partnerTeam: return u"PartnerTeamScreen"_s;
    case RouteKind::settings: return u"SettingsScreen"_s;
    case RouteKind::login: return u"LoginScreen"_s;
    case RouteKind::splash: return u"SplashScreen"_s;
    case RouteKind::betaAccess: return u"BetaAccessScreen"_s;
    case RouteKind::whatsNew: return u"WhatsNewScreen"_s;
    case RouteKind::devReadings: return u"DevReadingsPage"_s;
    case RouteKind::routeError: break;
    }
    return u"RouteErrorScreen"_s;
}

std::optional<AlertsLanding> tryParseAlertsLanding(const QString &text)
{
    if (text == u"critical"_s)
        return AlertsLanding::critical;
    if (text == u"breaches"_s)
        return AlertsLanding::breaches;
    return std::nullopt;
}

// The array order must match the branch numbers the RouteTable constructor assigns. Any number out
// of range, kFullWindow (-1) included, gives "/".
QString branchRootLocation(int branch)
{
    static const QString roots[kBranchCount] = {u"/"_s, u"/dashboards"_s, u"/alerts"_s, u"/team"_s, u"/settings"_s};
    return branch >= 0 && branch < kBranchCount ? roots[branch] : roots[0];
}

// The flag alone is not enough: "reset=1" without an email and a code that are non-blank after
// trimming is an ordinary login query.
bool isResetLink(const QueryItems &query)
{
    return trimmedValue(query, u"reset") == u"1"_s && !trimmedValue(query, u"email").isEmpty()
        && !trimmedValue(query, u"code").isEmpty();
}

bool isInviteLink(const QueryItems &query)
{
    return trimmedValue(query, u"invite") == u"1"_s && !trimmedValue(query, u"email").isEmpty()
        && !trimmedValue(query, u"token").isEmpty();
}

bool keepsPageAcrossQuery(RouteKind kind)
{
    return kind == RouteKind::manageTeam;
}

// Writes out what routeArguments read for the same kind, so a new argument needs a case in both.
// Kinds that take no arguments give an empty map.
QVariantMap argumentsToVariantMap(RouteKind kind, const RouteArguments &a)
{
    QVariantMap map;
    switch (kind) {
    case RouteKind::commandCenter:
        putIfSet(map, u"commandRun"_s, a.commandRun);
        break;
    case RouteKind::approval:
        map.insert(u"challengeId"_s, a.challengeId);
        break;
    case RouteKind::dashboardViewer:
        map.insert(u"uid"_s, a.uid);
        // putIfSet takes optional strings, so the optional int is tested here.
        if (a.focusPanel)
            map.insert(u"focusPanel"_s, *a.focusPanel);
        break;
    case RouteKind::alertList:
        if (a.show)
            map.insert(u"show"_s, *a.show == AlertsLanding::critical ? u"critical"_s : u"breaches"_s);
        break;
    case RouteKind::manageTeam:
        map.insert(u"tab"_s, teamTabName(a.tab));
        break;
    case RouteKind::partnerTeam:
        map.insert(u"partner"_s, a.partner);
        break;
    case RouteKind::settings:
        putIfSet(map, u"sectionId"_s, a.sectionId);
        putIfSet(map, u"backToTitle"_s, a.backToTitle);
        putIfSet(map, u"childId"_s, a.childId);
        break;
    case RouteKind::login:
        putIfSet(map, u"resetEmail"_s, a.resetEmail);
        putIfSet(map, u"resetCode"_s, a.resetCode);
        putIfSet(map, u"inviteEmail"_s, a.inviteEmail);
        putIfSet(map, u"inviteToken"_s, a.inviteToken);
        break;
    case RouteKind::routeError:
        map.insert(u"location"_s, a.location);
        break;
    default:
        break;
    }
    return map;
}

RouteArguments routeArguments(const RouteMatch &match, const ParsedLocation &location,
                              const std::optional<SettingsBackTo> &extra)
{
    RouteArguments a;
    switch (match.kind) {
    case RouteKind::commandCenter:
        a.commandRun = location.value(u"commandRun");
        break;
    case RouteKind::approval:
        a.challengeId = match.parameters.value(u"challengeId"_s);
        break;
    case RouteKind::dashboardViewer:
        a.uid = match.parameters.value(u"uid"_s);
        a.focusPanel = wholeNumber(location.value(u"focusPanel"));
        break;
    case RouteKind::alertList:
        // A missing value becomes an empty text, which tryParseAlertsLanding answers with nothing.
        a.show = tryParseAlertsLanding(location.value(u"show").value_or(QString()));
        break;
    case RouteKind::manageTeam:
        a.tab = teamTab(location.value(u"tab"));
        break;
    case RouteKind::partnerTeam:
        a.partner = match.parameters.value(u"partner"_s);
        break;
    case RouteKind::settings:
        if (!match.sectionId.isEmpty())
            a.sectionId = match.sectionId;
        // A child page has both ids set and gets no back title. The title goes to a section page
        // opened with extra; plain /settings has no section id and gets none.
        if (!match.childId.isEmpty())
            a.childId = match.childId;
        else if (a.sectionId && extra)
            a.backToTitle = extra->title;
        break;
    case RouteKind::login:
        // A query that qualifies as both links is read as a reset. The values are trimmed just as
        // in the check, so they cannot be empty here.
        if (isResetLink(location.query)) {
            a.resetEmail = trimmedValue(location.query, u"email");
            a.resetCode = trimmedValue(location.query, u"code");
        } else if (isInviteLink(location.query)) {
            a.inviteEmail = trimmedValue(location.query, u"email");
            a.inviteToken = trimmedValue(location.query, u"token");
        }
        break;
    case RouteKind::routeError:
        a.location = location.text;
        break;
    default:
        break;
    }
    return a;
}

RouteTable::RouteTable(QList<SettingsSectionInfo> sections, bool devRoutes)
    : m_sections(std::move(sections))
{
    // Skipping empty parts turns "/approve/:challengeId" into two segments and "/" into none.
    // Child patterns are relative to their parent.
    auto node = [](RouteMatch r, const QString &pattern, std::vector<Node> children = {}) {
        return Node{std::move(r), pattern.split(u'/', Qt::SkipEmptyParts), std::move(children)};
    };
    std::vector<Node> settingsChildren;
    // Reads m_sections because the parameter has already been moved from.
    for (const SettingsSectionInfo &s : m_sections) {
        std::vector<Node> pages;
        for (const SettingsChildInfo &c : s.children) {
            RouteMatch r = route(RouteKind::settings, 4, true, true);
            r.sectionId = s.id;
            r.childId = c.id;
            pages.push_back(node(r, c.id));
        }
        // The empty childId is what tells a section's own page from its sub-pages in routeRedirect
        // and routeArguments.
        RouteMatch r = route(RouteKind::settings, 4, true, true);
        r.sectionId = s.id;
        settingsChildren.push_back(node(r, s.id, std::move(pages)));
    }

    // This pattern consumes no segments and the node has no children, so it matches "/" alone and
    // other paths fall through to the next roots.
    m_roots.push_back(node(route(RouteKind::commandCenter, 0), u"/"_s));
    m_roots.push_back(node(route(RouteKind::approval, 0), u"/approve/:challengeId"_s));
    m_roots.push_back(node(route(RouteKind::dashboardList, 1), u"/dashboards"_s,
                           {node(route(RouteKind::dashboardViewer, 1, true), u"d/:uid"_s)}));
    m_roots.push_back(node(route(RouteKind::alertList, 2), u"/alerts"_s));
    m_roots.push_back(node(route(RouteKind::manageTeam, 3), u"/team"_s,
                           {node(route(RouteKind::teamOnCall, 3), u"oncall"_s),
                            node(route(RouteKind::teamEscalation, 3), u"escalation"_s),
                            node(route(RouteKind::partnerTeam, 3, true), u"partners/:partner"_s)}));
    m_roots.push_back(node(route(RouteKind::settings, 4), u"/settings"_s, std::move(settingsChildren)));
    m_roots.push_back(node(route(RouteKind::login, kFullWindow), u"/login"_s));
    m_roots.push_back(node(route(RouteKind::splash, kFullWindow), u"/splash"_s));
    m_roots.push_back(node(route(RouteKind::betaAccess, kFullWindow), u"/beta-access"_s));
    m_roots.push_back(node(route(RouteKind::whatsNew, kFullWindow), u"/whats-new"_s));
    // Shown in the dashboards branch, so the header's site chooser stays at hand.
    if (devRoutes)
        m_roots.push_back(node(route(RouteKind::devReadings, 1), u"/dev/readings"_s));
}

// Tries the node at position and then its children on the remaining segments. For
// "/dashboards/d/abc" the list node takes one segment and its child "d/:uid" the other two, giving
// a chain of two. The parameters are passed by value, so a failed child leaves nothing behind for
// its siblings.
bool RouteTable::matchInto(const Node &node, const QStringList &segments, qsizetype position,
                           QMap<QString, QString> parameters, QList<RouteMatch> &chain)
{
    const qsizetype end = position + node.pattern.size();
    if (end > segments.size())
        return false;
    for (qsizetype i = 0; i < node.pattern.size(); ++i) {
        const QString &pattern = node.pattern[i];
        const QString &segment = segments[position + i];
        if (pattern.startsWith(u':')) {
            // A value that cannot be decoded rejects this node; it does not match with an empty
            // parameter.
            const std::optional<QString> value = decodePathParameter(segment);
            if (!value)
                return false;
            parameters.insert(pattern.mid(1), *value);
        } else if (pattern != segment) {
            return false;
        }
    }
    // Each level also carries its ancestors' parameters, and its path is joined from the segments
    // as given, not from the decoded values.
    RouteMatch m = node.route;
    m.parameters = parameters;
    m.matchedPath = u'/' + segments.mid(0, end).join(u'/');
    chain.append(m);
    if (end == segments.size())
        return true;
    for (const Node &child : node.children) {
        if (matchInto(child, segments, end, parameters, chain))
            return true;
    }
    // Segments are left that no child takes, so this level does not match either. Removing it
    // gives the caller back the chain as it was.
    chain.removeLast();
    return false;
}

QList<RouteMatch> RouteTable::match(const ParsedLocation &location) const
{
    const QStringList segments = location.segments();
    // Empty segments in the middle ("/a//b") name nothing.
    if (location.path != u"/"_s && u'/' + segments.join(u'/') != location.path)
        return {};
    QList<RouteMatch> chain;
    for (const Node &root : m_roots) {
        // A failed root leaves the chain empty, so the next one starts afresh.
        if (matchInto(root, segments, 0, {}, chain))
            return chain;
    }
    return {};
}

// The pointer refers into m_sections and is valid only as long as the table; an unknown id gives
// null.
const SettingsSectionInfo *RouteTable::section(const QString &id) const
{
    for (const SettingsSectionInfo &s : m_sections) {
        if (s.id == id)
            return &s;
    }
    return nullptr;
}

// Visibility is asked anew on each call, so a section can be hidden without rebuilding the table.
// An empty visible function means shown.
std::optional<QString> RouteTable::routeRedirect(const QList<RouteMatch> &chain) const
{
    for (const RouteMatch &m : chain) {
        if (m.kind == RouteKind::teamOnCall)
            return u"/team?tab=oncall"_s;
        if (m.kind == RouteKind::teamEscalation)
            return u"/team?tab=escalation"_s;
        // The plain /settings level has no section id and is skipped; redirecting it would point
        // it at itself.
        if (m.kind != RouteKind::settings || m.sectionId.isEmpty())
            continue;
        const SettingsSectionInfo *s = section(m.sectionId);
        // The section's level comes before its child's in the chain, so hiding a section also
        // closes its sub-pages.
        if (!s || (s->visible && !s->visible()))
            return u"/settings"_s;
        if (m.childId.isEmpty())
            continue;
        for (const SettingsChildInfo &c : s->children) {
            if (c.id == m.childId && c.visible && !c.visible())
                return u"/settings"_s;
        }
    }
    return std::nullopt;
}

// "/settings/a" gives section a without a child and "/settings/a/b" gives both; "/settings/" alone
// or three segments give nothing.
std::optional<SettingsPathIds> settingsPathIds(const QString &path)
{
    static const QString prefix = u"/settings/"_s;
    if (!path.startsWith(prefix))
        return std::nullopt;
    const QStringList segments = path.mid(prefix.size()).split(u'/', Qt::SkipEmptyParts);
    if (segments.isEmpty() || segments.size() > 2)
        return std::nullopt;
    return SettingsPathIds{segments.first(), segments.size() == 2 ? std::optional(segments.at(1)) : std::nullopt};
}

// Tells whether the path names a known page, whatever its visibility; hidden pages are left to
// routeRedirect.
std::optional<SettingsRoute> settingsRouteForSections(const QList<SettingsSectionInfo> &sections, const QString &path)
{
    const std::optional<SettingsPathIds> ids = settingsPathIds(path);
    if (!ids)
        return std::nullopt;
    for (const SettingsSectionInfo &s : sections) {
        if (s.id != ids->section)
            continue;
        if (!ids->child)
            return SettingsRoute{s.id, std::nullopt};
        for (const SettingsChildInfo &c : s.children) {
            if (c.id == *ids->child)
                return SettingsRoute{s.id, c.id};
        }
        // An unknown child under a known section gives nothing instead of falling back to the
        // section.
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace korvo::routing

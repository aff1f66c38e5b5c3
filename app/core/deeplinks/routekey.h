#pragma once
// What an outside navigation opens, named by the kind of screen and its
// arguments. Links, push data and toast launches are read down here, below
// routing, so they name no in-app location: routing maps a key to its
// location (routing/routelocation.h).

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace korvo {

struct RouteKey {
    enum class Kind {
        commandCenter,        // `id`: the command run whose result to show, if any
        approval,             // `id`: the step-up challenge
        dashboardList,
        dashboard,            // `id`: the uid; `panel`: the panel to focus, if any
        alertList,            // `id`: the alert to show, if any
        notificationSettings,
        login,                // `query`: the reset or invite link's parameters, in order
        appLocation,          // `location`: a location the app wrote into one of its own notifications
    };

    Kind kind = Kind::commandCenter;
    QString id;
    std::optional<int> panel;
    QList<std::pair<QString, QString>> query;
    QString location;

    [[nodiscard]] static RouteKey commandCenter(QString commandRun = {})
    {
        return withId(Kind::commandCenter, std::move(commandRun));
    }
    [[nodiscard]] static RouteKey approval(QString challengeId) { return withId(Kind::approval, std::move(challengeId)); }
    [[nodiscard]] static RouteKey dashboardList() { return withId(Kind::dashboardList, {}); }
    [[nodiscard]] static RouteKey dashboard(QString uid, std::optional<int> panel = std::nullopt)
    {
        RouteKey key = withId(Kind::dashboard, std::move(uid));
        key.panel = panel;
        return key;
    }
    [[nodiscard]] static RouteKey alertList(QString alertId = {}) { return withId(Kind::alertList, std::move(alertId)); }
    [[nodiscard]] static RouteKey notificationSettings() { return withId(Kind::notificationSettings, {}); }
    [[nodiscard]] static RouteKey login(QList<std::pair<QString, QString>> query)
    {
        RouteKey key = withId(Kind::login, {});
        key.query = std::move(query);
        return key;
    }
    [[nodiscard]] static RouteKey appLocation(QString location)
    {
        RouteKey key = withId(Kind::appLocation, {});
        key.location = std::move(location);
        return key;
    }

    friend bool operator==(const RouteKey &, const RouteKey &) = default;

private:
    static RouteKey withId(Kind kind, QString id)
    {
        RouteKey key;
        key.kind = kind;
        key.id = std::move(id);
        return key;
    }
};

} // namespace korvo

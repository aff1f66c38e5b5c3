#include "data/sites/clientsprovider.h"

#include "core/config/configproviders.h"
#include "core/config/preferencestore.h"
#include "core/connectivity/connectivityproviders.h"
#include "core/network/clients/httpclientproviders.h"
#include "domain/session/actingas.h"
#include "domain/session/claimsproviders.h"
#include "domain/session/sessiontoken.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

const QString cachedClientsKey = u"cached_clients"_s;
// Whose list the cached copy is: a cache left by one user is never shown to another.
const QString cachedClientsOwnerKey = u"cached_clients_owner"_s;

QString clientsTextOf(const QJsonValue &value) { return value.isString() ? value.toString() : QString(); }

// The backend's list, or none for anything but a 200 with a JSON object.
QCoro::Task<std::optional<QList<Site>>> fetchNative(std::shared_ptr<HttpClient> client, HttpRetry retry)
{
    try {
        RequestOptions options;
        options.retry = retry;
        const HttpResponse response = co_await client->get(u"/clients"_s, std::move(options));
        if (response.statusCode != 200 || !response.data.isObject())
            co_return std::nullopt;
        co_return parseClients(response.data.toObject());
    } catch (...) {
        co_return std::nullopt;
    }
}

QList<Site> entitledSitesOf(const FlClaims &claims)
{
    QList<Site> sites;
    for (const QString &slug : claims.entitledSites())
        sites.append(Site{slug, slug});
    return sites;
}

QCoro::Task<QList<Site>> loadClients(Ref ref)
{
    const std::optional<FlClaims> claims = ref.watch(realClaimsProvider);
    if (!claims)
        co_return QList<Site>();
    // A new session value (a token refresh too) fetches the list again.
    (void)ref.watch(sessionIdTokenProvider);
    const std::optional<ActingAs> acting = ref.watch(actingAsProvider);
    if (acting)
        co_return acting->clients;

    const QList<Site> entitled = entitledSitesOf(*claims);
    const QString owner = ref.watch(sessionSubjectProvider).value_or(QString());
    // The list never fails: a client or store that cannot be had counts as
    // no answer and no cache.
    std::shared_ptr<HttpClient> client;
    std::shared_ptr<PreferenceStore> preferences;
    try {
        client = ref.watch(tolvanHttpProvider);
    } catch (const std::exception &) {
    }
    try {
        preferences = ref.watch(preferencesProvider);
    } catch (const std::exception &) {
    }

    // Known to be offline: the kept list at once, and the backend is asked
    // when the connection returns. With a kept list to fall back on, one
    // attempt, so an unreachable backend does not hold the sites back.
    const AsyncValue<bool> online = ref.watch(onlineStatusProvider);
    const bool offline = online.hasValue() && !online.hasError() && !online.value();
    const std::optional<QList<Site>> cached =
        preferences ? readCachedClients(*preferences, owner) : std::optional<QList<Site>>();
    if (offline)
        co_return cached.value_or(entitled);

    std::optional<QList<Site>> answer;
    if (client)
        answer = co_await fetchNative(client, cached ? HttpRetry::off : HttpRetry::allowed);
    if (answer) {
        if (preferences && ref.mounted())
            writeCachedClients(*preferences, *answer, owner);
        co_return *answer;
    }
    co_return cached.value_or(entitled);
}

} // namespace

std::optional<QList<Site>> readCachedClients(const PreferenceStore &preferences, const QString &owner)
{
    if (owner.isEmpty() || preferences.getString(cachedClientsOwnerKey) != owner)
        return std::nullopt;
    const std::optional<QString> text = preferences.getString(cachedClientsKey);
    if (!text)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QList<Site> sites;
    for (const QJsonValue &element : document.array()) {
        if (!element.isObject())
            continue;
        const QJsonObject entry = element.toObject();
        const QString slug = clientsTextOf(entry.value(u"slug"_s));
        if (slug.isEmpty())
            continue;
        sites.append(Site{clientsTextOf(entry.value(u"name"_s)), slug});
    }
    return sites;
}

void writeCachedClients(PreferenceStore &preferences, const QList<Site> &sites, const QString &owner)
{
    // Written by hand so each entry keeps "slug" before "name".
    QByteArray text = "[";
    for (qsizetype i = 0; i < sites.size(); ++i) {
        if (i > 0)
            text += ',';
        const QJsonArray slug{sites.at(i).slug};
        const QJsonArray name{sites.at(i).name};
        const QByteArray slugText = QJsonDocument(slug).toJson(QJsonDocument::Compact);
        const QByteArray nameText = QJsonDocument(name).toJson(QJsonDocument::Compact);
        text += "{\"slug\":" + slugText.mid(1, slugText.size() - 2) + ",\"name\":" + nameText.mid(1, nameText.size() - 2)
                + "}";
    }
    text += "]";
    // Qt's JSON reader drops a raw U+FEFF that opens a string: written escaped,
    // a name or slug that opens with it reads back unchanged. Outside strings
    // the text is ASCII, so its UTF-8 can only stand inside one.
    text.replace("\xEF\xBB\xBF", "\\ufeff");
    preferences.setString(cachedClientsOwnerKey, owner);
    preferences.setString(cachedClientsKey, QString::fromUtf8(text));
}

const FutureProvider<QList<Site>> clientsProvider(u"clientsProvider"_s, loadClients);

} // namespace korvo

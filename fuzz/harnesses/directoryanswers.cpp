// The administration answers read from the same bytes: the user directory
// (GET /admin/users) into people with their derived texts and place in a
// search, the view-as state (GET/POST/PATCH /admin/impersonate) and the
// recent targets (GET /admin/impersonate/recent).
#include "harness.h"

#include "domain/entities/flclaims.h"
#include "domain/session/actingas.h"
#include "ui/viewas/viewasdirectory.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace korvo::fuzz {

// The three readers run outside any try block, so an exception from one of them on malformed input
// fails the run. They have to drop or default what they cannot read.
int directoryAnswers(const uint8_t *data, size_t size)
{
    const QByteArray raw = bytes(data, size);
    const QJsonDocument doc = QJsonDocument::fromJson(raw);
    const QJsonValue body = doc.isArray()    ? QJsonValue(doc.array())
                            : doc.isObject() ? QJsonValue(doc.object())
                                             : QJsonValue();

    const QList<ViewAsUser> users = readViewAsUsers(body);
    const QJsonArray sent = body.toObject().value(QStringLiteral("users")).toArray();
    // Entries may be left out, not invented; a body without a "users" array must give no people.
    require(users.size() <= sent.size(), "more people than sent");
    // The fixed time makes activity texts and minutes left repeatable for a given input.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
    for (const ViewAsUser &user : users) {
        require(!user.name || (!user.name->isEmpty() && *user.name == user.name->trimmed()), "an untrimmed name");
        require(!user.sub || (!user.sub->isEmpty() && *user.sub == user.sub->trimmed()), "an untrimmed subject");
        require(!user.lastSeen || user.lastSeen->isValid(), "an invalid last activity");
        // Without a name the email is shown, and it may be shown as it is.
        require(user.displayName() == user.name.value_or(user.email), "a display name of its own");
        require(!viewas::rolesLine(user).isEmpty(), "an empty roles line");
        // The timed subtitle may add to the plain one but has to begin with it.
        require(viewas::subtitleAt(user, now).startsWith(viewas::subtitle(user)), "a subtitle that loses its start");
        require(viewas::matches(user, QString()), "a blank search that leaves someone out");
    }
    // The total counts the matches before the cap, so it may exceed the rows returned but not fall
    // below them.
    const ViewAsMatches matches = filterViewAsUsers(users, QStringLiteral("a"), QString(), QString());
    require(matches.rows.size() <= kViewAsRowCap && matches.rows.size() <= matches.total, "the cap");

    // No session is a valid answer and skips this block.
    if (const std::optional<ActingAs> session = ActingAs::fromState(body.toObject())) {
        // Claims are held by pointer, so this has to hold before anything reads through it.
        require(session->claims != nullptr, "a session without claims");
        require(session->expiresAt.isValid() && session->expiresAt.timeSpec() == Qt::UTC, "an expiry not in UTC");
        // The expiry comes from the input and may lie before the fixed time; the minutes then must
        // not drop below zero.
        require(session->minutesLeft(now) >= 0, "negative minutes");
        require(!session->roleLabelAt(std::nullopt).isEmpty(), "an empty role label");
        for (const Site &site : session->clients)
            require(!site.slug.isEmpty() && !site.name.isEmpty(), "a site without slug or name");
    }
    for (const RecentTarget &target : readRecentTargets(body)) {
        require(target.startedAt.isValid(), "an invalid start");
        // An absent label is allowed, a label of blanks alone is not.
        require(!target.site || !target.site->trimmed().isEmpty(), "a blank site label");
    }
    return 0;
}

} // namespace korvo::fuzz

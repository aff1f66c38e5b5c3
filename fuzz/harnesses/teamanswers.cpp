// The team endpoints' answers: a member list, a partner list and an
// invitation's answer, each read as the team client reads them.
#include "harness.h"

#include "core/json/modelreaderror.h"
#include "features/team/data/tolvanteamclient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace korvo::fuzz {

int teamAnswers(const uint8_t *data, size_t size)
{
    const QJsonDocument document = QJsonDocument::fromJson(bytes(data, size));
    // Unparsable input ends up as Null here, and the checks below hold Null to the same rule as an
    // array: reading it must not throw.
    const QJsonValue answer = document.isArray() ? QJsonValue(document.array())
                              : document.isObject() ? QJsonValue(document.object())
                                                    : QJsonValue(QJsonValue::Null);
    try {
        const QList<TeamMember> members = TolvanTeamClient::membersFromJson(answer);
        // Elements may be left out but not added. For an object or Null the right side is 0, so a
        // read that succeeds must give an empty list.
        require(members.size() <= document.array().size(), "more members than elements");
        for (const TeamMember &member : members) {
            if (member.name)
                require(!member.name->isEmpty() && *member.name == member.name->trimmed(), "an untrimmed name");
            // All three instants are optional; only those present are checked.
            for (const auto &at : {member.lastSignIn, member.lastSeen, member.invitedAt})
                require(!at || (at->isValid() && at->timeSpec() == Qt::UTC), "an instant that is not UTC");
        }
    } catch (const ModelReadError &) {
        // With answer limited to array, object or Null, this leaves an object as the one input
        // allowed to throw. A bad element inside an array must not cost the whole list.
        require(!answer.isArray() && !answer.isNull(), "a list failed as a whole");
    }
    // A try of its own, so a refused member list does not keep the partner reader from running.
    try {
        const QList<PartnerSummary> partners = TolvanTeamClient::partnersFromJson(answer);
        require(partners.size() <= document.array().size(), "more partners than elements");
    } catch (const ModelReadError &) {
        require(!answer.isArray() && !answer.isNull(), "a partner list failed as a whole");
    }
    if (document.isObject()) {
        try {
            (void)AddMemberResult::fromJson(document.object());
        } catch (const ModelReadError &) {
            // A wrong type fails the invitation's answer, with a reason.
        }
    }
    return 0;
}

} // namespace korvo::fuzz

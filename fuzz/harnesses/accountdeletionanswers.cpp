// The account-deletion answers read from the same bytes: as a successful
// answer and as the body of a refused one (409 and another status).
#include "harness.h"

#include "features/admin/state/accountdeletionclient.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonDocument>

namespace korvo::fuzz {

// Runs one input through both parsers and checks what must hold for any body: a result is either
// the specific outcome with well-formed fields or a failure that carries the status passed in.
int accountDeletionAnswers(const uint8_t *data, size_t size)
{
    const QByteArray raw = bytes(data, size);
    const QJsonDocument doc = QJsonDocument::fromJson(raw);
    // Bytes that are not a JSON array or object are passed on as a string, so they still reach the
    // parsers instead of being skipped.
    const QJsonValue body = doc.isArray()    ? QJsonValue(doc.array())
                            : doc.isObject() ? QJsonValue(doc.object())
                                             : QJsonValue(QString::fromUtf8(raw));

    const AccountDeletionResult answered = accountDeletionAnswer(200, body);
    if (const auto *scheduled = std::get_if<AccountDeletionScheduled>(&answered))
        require(!scheduled->deleteBy || scheduled->deleteBy->isValid(), "an invalid delete-by time");
    else
        require(std::get<AccountDeletionFailed>(answered).status == 200, "a failure without its status");

    const AccountDeletionResult conflict = accountDeletionRefusal(409, body);
    // The message must equal its trimmed self and not be empty, so a blank one such as "  " has to
    // come out as a failure with 409.
    if (const auto *refused = std::get_if<AccountDeletionDemoRefused>(&conflict))
        require(!refused->message.isEmpty() && refused->message == refused->message.trimmed(),
                "an empty or untrimmed refusal");
    else
        require(std::get<AccountDeletionFailed>(conflict).status == 409, "a conflict without its status");

    // Outside 409 the body must not count: even one that reads as a demo refusal at 409 has to
    // give the plain failure.
    require(accountDeletionRefusal(403, body) == AccountDeletionResult(AccountDeletionFailed{403}),
            "a refusal outside 409");
    // With no status at all, the failure must equal a default-constructed one, whatever the body
    // holds.
    require(accountDeletionRefusal(std::nullopt, body) == AccountDeletionResult(AccountDeletionFailed{}),
            "a refusal without an answer");
    return 0;
}

} // namespace korvo::fuzz

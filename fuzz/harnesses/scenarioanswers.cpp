// The demo scenario answers read from the same bytes: the board (at a fixed
// arrival, judged at several device times), the trigger and cancel receipt
// and the failure body, with the status texts and rows the section makes.
#include "harness.h"

#include "core/network/httpfailure.h"
#include "features/site_ops/data/scenariomodels.h"
#include "features/site_ops/state/scenariosection.h"
#include "features/site_ops/state/scenariotexts.h"

#include <QJsonDocument>

namespace korvo::fuzz {

// Runs each reader over the body, then sorts the board that was read into its groups at four
// device times.
int scenarioAnswers(const uint8_t *data, size_t size)
{
    const QJsonDocument document = QJsonDocument::fromJson(bytes(data, size));
    // The failure and receipt readers see an array as it is, while the board reader gets an empty
    // object for it.
    const QJsonValue body = document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
    const QDateTime arrival = QDateTime::fromSecsSinceEpoch(1'718'193'600, Qt::UTC);

    (void)ScenarioFailureBody::fromJson(body);
    // A receipt may be refused with a FormatError, and the board is tried all the same. The
    // failure body is read outside any try, so it has to cope with whatever it is given.
    try {
        (void)ScenarioReceipt::fromJson(body);
    } catch (const FormatError &) {
    }
    ScenarioBoard board;
    try {
        board = ScenarioBoard::fromJson(document.object(), arrival);
    } catch (const FormatError &e) {
        require(*e.what() != '\0', "a malformed board fails without a message");
        return 0;
    }
    require(board.receivedAt == arrival, "the board's arrival moved");
    require(board.serverTime.isValid(), "a board without a valid server time");
    // The device time is the arrival itself, one second later, a day later, and an hour earlier,
    // as when a clock is set back.
    for (const qint64 later : {qint64(0), qint64(1'000), qint64(86'400'000), qint64(-3'600'000)}) {
        const QDateTime now = arrival.addMSecs(later);
        const ScenarioGroups groups = ScenarioGroups::of(board, now);
        qsizetype grouped = 0;
        for (const ScenarioCardKind kind : {ScenarioCardKind::running, ScenarioCardKind::available, ScenarioCardKind::cooling}) {
            grouped += groups[kind].size();
            for (const Scenario &scenario : groups[kind]) {
                const std::optional<std::chrono::milliseconds> left = board.remaining(scenario, now);
                require(!left || left->count() >= 0, "a negative time left");
                // On an untrusted clock the time left is either absent or exactly zero.
                require(board.clockTrusted() || !left || left->count() == 0, "a countdown on an untrusted clock");
                const ScenarioRowState row = scenarioRowState(scenario, groups, kind, now);
                require(!row.status.text.isEmpty(), "a scenario without a status");
                require(!(row.triggerAllowed && row.cancelAllowed), "both trigger and cancel allowed");
                // A pill may lack its label only when the status text begins with a colon.
                require(!row.pill.label.isEmpty() || row.status.text.startsWith(u':'), "an empty pill");
                (void)scenarioDurationsLabel(scenario);
            }
        }
        // With five scenarios, groups of two, two and one add up; a sum of four or six fails.
        require(grouped == board.scenarios.size(), "a scenario in no card or in two");
    }
    return 0;
}

} // namespace korvo::fuzz

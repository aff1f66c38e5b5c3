#pragma once
// The cover sheet's state and words: what kind of cover, who comes off, who
// takes the pages and for which window, checked and previewed as the user
// picks; the result it closes with; and the sentences of the cover flow
// (its consequence and a refused booking).

#include "features/oncall/data/oncallboard.h"
#include "features/oncall/data/tolvanoncallboardclient.h"
#include "features/oncall/state/coverpresets.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

namespace korvo {

// What the cover sheet closes with. A label stays when the intent no longer
// needs its person; the ids follow the intent.
struct CoverSheetResult {
    QString addLabel;
    std::optional<QString> addUserId;
    QDateTime end;
    CoverIntent intent = CoverIntent::add;
    QString removeLabel;
    std::optional<QString> removeUserId;
    QDateTime start;
    bool operator==(const CoverSheetResult &) const = default;
};

// The two people a cover may name.
enum class CoverRole { taking, comingOff };

namespace coverTexts {
inline const QString sheetTitle = QStringLiteral("Cover a shift");
inline const QString kindHeader = QStringLiteral("WHAT KIND OF COVER");
inline const QString kindCaption = QStringLiteral("Choose how this shift is covered.");
inline const QString comingOff = QStringLiteral("Coming off");
inline const QString taking = QStringLiteral("Taking the pages");
inline const QString choose = QStringLiteral("Choose");
inline const QString howLongHeader = QStringLiteral("HOW LONG");
inline const QString chooseTimes = QStringLiteral("Choose the times");
inline const QString starts = QStringLiteral("Starts");
inline const QString ends = QStringLiteral("Ends");
inline const QString expiryNote = QStringLiteral("A cover expires on its own — it changes nothing after the window "
                                                 "ends. Times are shown in your device’s time zone.");
inline const QString cancel = QStringLiteral("Cancel");
inline const QString book = QStringLiteral("Book the cover");
inline const QString whoTakes = QStringLiteral("Who takes the pages?");
inline const QString whoComesOff = QStringLiteral("Who is coming off?");
inline const QString coverStarts = QStringLiteral("Cover starts");
inline const QString coverEnds = QStringLiteral("Cover ends");
inline const QString confirmTitle = QStringLiteral("Book this cover?");
inline const QString confirmLabel = QStringLiteral("Book it");
inline const QString booked = QStringLiteral("Cover booked");
inline const QString undo = QStringLiteral("Undo");
inline const QString cancelled = QStringLiteral("Cover cancelled");
} // namespace coverTexts

// One row of "What kind of cover", in the order shown.
struct CoverKindRow {
    CoverIntent intent = CoverIntent::add;
    QString title;
    QString subtitle;
};
[[nodiscard]] QList<CoverKindRow> coverKindRows();

// The state of one cover sheet. `now` is the moment the action started and
// stays fixed: the presets, their details and the check that the end lies
// ahead all use it.
class CoverSheet {
public:
    CoverSheet(BoardSchedule schedule, QList<BoardPerson> people, QDateTime now,
               std::optional<BoardPerson> comingOff);

    [[nodiscard]] static bool needsOff(CoverIntent intent) { return intent != CoverIntent::add; }
    [[nodiscard]] static bool needsOn(CoverIntent intent) { return intent != CoverIntent::off; }

    [[nodiscard]] CoverIntent intent() const { return m_intent; }
    // Keeps the people already chosen.
    void setIntent(CoverIntent intent) { m_intent = intent; }
    [[nodiscard]] const std::optional<BoardPerson> &person(CoverRole role) const;
    void choose(CoverRole role, const BoardPerson &person);
    // The board's people in board order, without the one chosen for the other role.
    [[nodiscard]] QList<BoardPerson> candidates(CoverRole role) const;

    [[nodiscard]] const QDateTime &now() const { return m_now; }
    [[nodiscard]] const QDateTime &start() const { return m_start; }
    [[nodiscard]] const QDateTime &end() const { return m_end; }
    [[nodiscard]] const BoardSchedule &schedule() const { return m_schedule; }
    void setWindow(const CoverWindow &window);
    // A custom start; an end that is then not after it moves to four hours after it.
    void setCustomStart(const QDateTime &start);
    // A custom end, as picked.
    void setCustomEnd(const QDateTime &end) { m_end = end; }

    [[nodiscard]] QList<OnCallChoice<CoverWindow>> windows() const { return coverPresets(m_now); }
    [[nodiscard]] bool matches(const CoverWindow &preset) const;
    // No preset matches the window.
    [[nodiscard]] bool custom() const;
    // The end is not after the start.
    [[nodiscard]] bool endBeforeStart() const { return m_end <= m_start; }
    [[nodiscard]] bool valid() const;
    [[nodiscard]] QString preview() const;
    [[nodiscard]] CoverSheetResult result() const;

    // The custom pickers' bounds: from the day before now to 180 days after it.
    [[nodiscard]] QDateTime firstPickable() const;
    [[nodiscard]] QDateTime lastPickable() const;

private:
    BoardSchedule m_schedule;
    QList<BoardPerson> m_people;
    QDateTime m_now;
    CoverIntent m_intent;
    std::optional<BoardPerson> m_off;
    std::optional<BoardPerson> m_on;
    QDateTime m_start;
    QDateTime m_end;
};

// The subtitle of a chosen person's row: empty while nobody is chosen or
// the person is reachable.
[[nodiscard]] QString coverPersonSubtitle(const std::optional<BoardPerson> &person);

// "<window>, pages for <schedule> go to <taking> instead of <coming off>." and its kin.
[[nodiscard]] QString coverConsequence(const CoverSheetResult &result, const BoardSchedule &schedule,
                                       const QDateTime &now);
// A refused booking in words: a "cover_conflict" with its window names who
// already has cover then; any other refusal is its own message.
[[nodiscard]] QString coverRefusalText(const OnCallRefusal &refusal, const QDateTime &now);

} // namespace korvo

Q_DECLARE_METATYPE(korvo::CoverSheetResult)

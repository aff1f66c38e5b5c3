#pragma once
// What the on-call board view shows, as one value for QML: the managers'
// card for someone who may not read the site's on-call setup, the card of a
// board the alerting system could not give, the section header's title,
// read stamp and dot, and what the sections draw from (the board, now, the
// viewer's rights).

#include "features/oncall/data/oncallboard.h"
#include "features/oncall/state/oncallboardview.h"
#include "features/oncall/ui/oncallvalues.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <optional>

namespace korvo {
struct OnCallBoardState;
} // namespace korvo

namespace korvo::teamui {

class OnCallBoardContent {
    Q_GADGET
    QML_VALUE_TYPE(onCallBoardContent)
    Q_PROPERTY(bool noRight MEMBER noRight)
    // The board could not be read, or says the alerting system could not be.
    Q_PROPERTY(bool unknown MEMBER unknown)
    // The shown card's texts: the managers' card or the unknown card.
    Q_PROPERTY(QString cardTitle MEMBER cardTitle)
    Q_PROPERTY(QString cardSubtitle MEMBER cardSubtitle)
    Q_PROPERTY(QString retryLabel MEMBER retryLabel)
    Q_PROPERTY(QString headerTitle MEMBER headerTitle)
    Q_PROPERTY(QString stamp MEMBER stamp)
    // An OnCallReadDot (0: no dot, 1: fresh, 2: stale), as an int: Qt 6.4's
    // compiled QML cannot read an enum-typed property of a value type.
    Q_PROPERTY(int readDot READ readDotValue)
    // The board; an unknown one without a board.
    Q_PROPERTY(korvo::teamui::OnCallBoardValue board READ boardValue)
    Q_PROPERTY(bool hasBoard READ hasBoard)
    Q_PROPERTY(QDateTime now MEMBER now)
    Q_PROPERTY(bool canEditChain MEMBER canEditChain)
    Q_PROPERTY(bool canManage MEMBER canManage)

public:
    bool noRight = false;
    bool unknown = false;
    QString cardTitle;
    QString cardSubtitle;
    QString retryLabel;
    QString headerTitle;
    QString stamp;
    OnCallReadDot readDot = OnCallReadDot::none;
    // Only a board the alerting system could read.
    std::optional<OnCallBoard> board;
    QDateTime now;
    bool canEditChain = false;
    bool canManage = false;

    [[nodiscard]] int readDotValue() const { return int(readDot); }
    [[nodiscard]] OnCallBoardValue boardValue() const { return {board.value_or(OnCallBoard{})}; }
    [[nodiscard]] bool hasBoard() const { return board.has_value(); }

    // The view of `state` in `section` of the site named `siteName`, read at
    // `now`; the dot turns stale past `staleAfter`.
    [[nodiscard]] static OnCallBoardContent of(const OnCallBoardState &state, OnCallSection section,
                                               const QString &siteName, const QDateTime &now,
                                               std::chrono::milliseconds staleAfter);
    friend bool operator==(const OnCallBoardContent &, const OnCallBoardContent &) = default;
};

} // namespace korvo::teamui

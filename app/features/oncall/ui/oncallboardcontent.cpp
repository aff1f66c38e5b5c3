/*
 * Reduces the on-call state to what the page shows: a card for a missing right, a card for an
 * unknown state, or the board with its read stamp and dot.
 */
#include "features/oncall/ui/oncallboardcontent.h"

#include "features/oncall/state/oncallboardstate.h"

namespace korvo::teamui {

OnCallBoardContent OnCallBoardContent::of(const OnCallBoardState &state, OnCallSection section,
                                          const QString &siteName, const QDateTime &now,
                                          std::chrono::milliseconds staleAfter)
{
    OnCallBoardContent content;
    content.headerTitle = onCallHeaderTitle(section, siteName);
    content.retryLabel = onCallTryAgainLabel();
    // The header, retry label and rights are filled before the early returns, so the cards carry
    // them too.
    content.canEditChain = state.rights.canEditChain;
    content.canManage = state.rights.canManage;
    // Tested first, so a missing right wins over an unknown state.
    if (state.noRight) {
        content.noRight = true;
        content.cardTitle = onCallNoRightTitle();
        content.cardSubtitle = onCallNoRightSubtitle(siteName);
        return content;
    }
    if (state.unknown()) {
        content.unknown = true;
        content.cardTitle = onCallUnknownTitle();
        content.cardSubtitle = onCallUnknownSubtitle();
        return content;
    }
    // Without a board value, the board, time, stamp and dot keep their defaults.
    if (const OnCallBoard *board = state.board.valueOrNull()) {
        content.board = *board;
        content.now = now;
        content.stamp = onCallReadStamp(*board, now, onCallStampWithWindow(section));
        content.readDot = onCallReadDot(*board, now, staleAfter);
    }
    return content;
}

} // namespace korvo::teamui

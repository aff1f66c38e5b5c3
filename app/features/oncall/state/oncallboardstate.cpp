/*
 * Builds one site's board view state from the viewer's rights and the site's board: the provider
 * gathers the inputs, and the pure builder repeats the read check, so a board passed in without
 * the right stays out of the state.
 */
#include "features/oncall/state/oncallboardstate.h"

using namespace Qt::StringLiterals;

namespace korvo {

bool OnCallBoardState::unknown() const
{
    if (const OnCallBoard *shown = board.valueOrNull())
        return shown->unknown;
    return board.hasError();
}

bool mayReadOnCallBoard(const OnCallBoardInputs &in) { return !in.siteId.isEmpty() && in.rights.canRead; }

OnCallBoardState onCallBoardState(const OnCallBoardInputs &in)
{
    OnCallBoardState state;
    if (in.siteId.isEmpty())
        return state;
    state.rights = in.rights;
    state.noRight = !in.rights.canRead;
    if (mayReadOnCallBoard(in))
        state.board = in.board;
    return state;
}

const Family<Provider<OnCallBoardState>, QString> onCallBoardStateProvider =
    family<QString>(u"onCallBoardStateProvider"_s, [](Ref &ref, const QString &siteId) {
        OnCallBoardInputs in;
        in.siteId = siteId;
        if (!siteId.isEmpty()) {
            in.rights = ref.watch(onCallRightsProvider(siteId));
            // The rights must be in place before this check reads them. Without the read right the
            // board provider is not watched from here, so this state starts no board load.
            if (mayReadOnCallBoard(in))
                in.board = ref.watch(onCallBoardDataProvider(siteId));
        }
        return onCallBoardState(in);
    });

} // namespace korvo

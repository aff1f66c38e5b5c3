/*
 * Keeps two QML models in step with the board: a setter stores its input, rebuilds the derived
 * data and emits changed(), which makes QML read the getters again. The card looks its rotation up
 * by id on the view's current board and holds a copy, so a board change reported by the view leads
 * to a fresh lookup. User actions pass a shared check first, then start a coroutine with copies of
 * what the card held at that moment.
 */
#include "features/oncall/ui/rotationcardmodel.h"

#include "core/kernel/async.h"
#include "features/oncall/ui/rotationactions.h"

using namespace Qt::StringLiterals;

namespace korvo::teamui {

QList<RotationStripNodeItem> rotationStripRows(const BoardRotation &rotation, const OnCallBoard &board,
                                               const QDateTime &now)
{
    QList<RotationStripNodeItem> rows;
    for (const RotationStripNode &node : rotationStripNodes(rotation, board, now)) {
        // Filled by position, so the order must match the fields of RotationStripNodeItem;
        // neighbouring strings would swap without a compile error. The index stays zero-based
        // while the shown number starts at one: index 0 reads "1".
        rows.append({node.index, QString::number(node.index + 1), node.participant.label, node.avatarKey,
                     node.current, node.next, int(node.reach), node.reachNote, node.nextNote, node.spoken});
    }
    return rows;
}

// --- the order strip ---

void RotationOrderStripModel::setRotation(const BoardRotationValue &rotation)
{
    m_rotation = rotation.rotation;
    refresh();
}

void RotationOrderStripModel::setBoard(const OnCallBoardValue &board)
{
    m_board = board.board;
    refresh();
}

void RotationOrderStripModel::setNow(const QDateTime &now)
{
    // An unchanged time skips the rebuild and the signal.
    if (now == m_now)
        return;
    m_now = now;
    refresh();
}

QString RotationOrderStripModel::onCallNow()
{
    return rotationCardTexts::onCallNow;
}

bool RotationOrderStripModel::inRow(double width, double unit) const
{
    return rotationStripInRow(int(m_rotation.participants.size()), width, unit);
}

void RotationOrderStripModel::refresh()
{
    m_nodes = rotationStripRows(m_rotation, m_board, m_now);
    Q_EMIT changed();
}

// --- the card ---

void RotationCardModel::setView(OnCallBoardViewModel *view)
{
    if (m_view == view)
        return;
    // The old view must be let go before the new one is stored, or its changes would go on
    // refreshing this card.
    disconnect(m_viewConnection);
    m_view = view;
    if (view) {
        m_viewConnection = connect(view, &OnCallBoardViewModel::changed, this, &RotationCardModel::refresh);
        // Busy only switches the controls, which QML binds to the view itself.
    }
    refresh();
}

void RotationCardModel::setRotationId(const QString &id)
{
    if (m_rotationId == id)
        return;
    m_rotationId = id;
    refresh();
}

void RotationCardModel::refresh()
{
    // Cleared first, so a missing view, board or id leaves both empty and found() turns false.
    m_rotation.reset();
    m_next.reset();
    if (m_view && m_view->currentBoard()) {
        for (const BoardRotation &rotation : m_view->currentBoard()->rotations) {
            if (rotation.id == m_rotationId) {
                m_rotation = rotation;
                m_next = nextHandoffRow(rotation, m_view->now());
                break;
            }
        }
    }
    Q_EMIT changed();
}

BoardRotationValue RotationCardModel::rotation() const
{
    return {m_rotation.value_or(BoardRotation{})};
}

QString RotationCardModel::title() const
{
    return m_rotation ? m_rotation->name.toUpper() : QString();
}

QString RotationCardModel::caption() const
{
    return m_rotation ? rotationCardCaption(*m_rotation) : QString();
}

DeleteRowFields RotationCardModel::deleteFields() const
{
    // Does not look at the manage right; showDeleteRow() does that.
    return m_rotation && m_rotation->deletable ? deleteRowFields(*m_rotation->deletable) : DeleteRowFields();
}

RotationCardTexts RotationCardModel::texts()
{
    namespace t = rotationCardTexts;
    RotationCardTexts out;
    out.nobodyTitle = t::nobodyTitle;
    out.nobodySubtitle = t::nobodySubtitle;
    out.nextHandoff = t::nextHandoff;
    out.changeOrder = t::changeOrder;
    out.settings = t::settings;
    out.deleteRow = t::deleteRow;
    return out;
}

bool RotationCardModel::mayAct() const
{
    // Also guards the dereferences in the actions, which read the view, the board and the rotation
    // without further checks.
    return m_view && m_rotation && m_view->canManage() && !m_view->busy() && m_view->currentBoard();
}

void RotationCardModel::rotationSettings()
{
    if (!mayAct())
        return;
    // The teamui:: prefix is needed, since the plain name would find this method itself.
    fireAndForget(teamui::rotationSettings(m_view, m_view->context(), *m_view->currentBoard(), *m_rotation,
                                           m_view->now()),
                  u"rotation settings"_s);
}

void RotationCardModel::editParticipants()
{
    if (!mayAct())
        return;
    fireAndForget(teamui::editParticipants(m_view, m_view->context(), *m_view->currentBoard(), *m_rotation),
                  u"rotation order"_s);
}

void RotationCardModel::handOverTo(int index)
{
    // mayAct() has to come first because the range check reads m_rotation. With three
    // participants, 0 to 2 pass.
    if (!mayAct() || index < 0 || index >= m_rotation->participants.size())
        return;
    fireAndForget(teamui::handOverTo(m_view, m_view->context(), *m_rotation, m_rotation->participants.at(index)),
                  u"rotation hand-over"_s);
}

void RotationCardModel::deleteRotation()
{
    if (!mayAct())
        return;
    fireAndForget(teamui::deleteRotation(m_view, m_view->context(), *m_rotation), u"rotation delete"_s);
}

} // namespace korvo::teamui

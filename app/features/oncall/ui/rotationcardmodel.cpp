#include "features/oncall/ui/rotationcardmodel.h"

#include "core/kernel/async.h"
#include "features/oncall/ui/rotationactions.h"

using namespace Qt::StringLiterals;

namespace korvo::teamui {

QVariantList rotationStripRows(const BoardRotation &rotation, const OnCallBoard &board, const QDateTime &now)
{
    QVariantList rows;
    for (const RotationStripNode &node : rotationStripNodes(rotation, board, now)) {
        rows.append(QVariantMap{{u"index"_s, node.index},
                                {u"number"_s, QString::number(node.index + 1)},
                                {u"label"_s, node.participant.label},
                                {u"avatarKey"_s, node.avatarKey},
                                {u"current"_s, node.current},
                                {u"next"_s, node.next},
                                {u"reach"_s, int(node.reach)},
                                {u"reachNote"_s, node.reachNote},
                                {u"nextNote"_s, node.nextNote},
                                {u"spoken"_s, node.spoken}});
    }
    return rows;
}

// --- the order strip ---

void RotationOrderStripModel::setRotation(const QVariant &rotation)
{
    m_rotation = rotation.value<BoardRotation>();
    refresh();
}

void RotationOrderStripModel::setBoard(const QVariant &board)
{
    m_board = board.value<OnCallBoard>();
    refresh();
}

void RotationOrderStripModel::setNow(const QDateTime &now)
{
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

QVariant RotationCardModel::rotation() const
{
    return m_rotation ? QVariant::fromValue(*m_rotation) : QVariant();
}

QString RotationCardModel::title() const
{
    return m_rotation ? m_rotation->name.toUpper() : QString();
}

QString RotationCardModel::caption() const
{
    return m_rotation ? rotationCardCaption(*m_rotation) : QString();
}

QVariantMap RotationCardModel::deleteFields() const
{
    return m_rotation && m_rotation->deletable ? deleteRowFields(*m_rotation->deletable) : QVariantMap();
}

QVariantMap RotationCardModel::texts()
{
    namespace t = rotationCardTexts;
    return {{u"nobodyTitle"_s, t::nobodyTitle},   {u"nobodySubtitle"_s, t::nobodySubtitle},
            {u"nextHandoff"_s, t::nextHandoff},   {u"changeOrder"_s, t::changeOrder},
            {u"settings"_s, t::settings},         {u"deleteRow"_s, t::deleteRow}};
}

bool RotationCardModel::mayAct() const
{
    return m_view && m_rotation && m_view->canManage() && !m_view->busy() && m_view->currentBoard();
}

void RotationCardModel::rotationSettings()
{
    if (!mayAct())
        return;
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

/*
 * Opens the member sheet, turns the value it closes with into an action, and computes what it
 * shows. showMemberSheet hands the input to the QML sheet as a property. MemberSheetModel stores
 * its input and derives pills, presence and cards from it in refresh, which first runs when the
 * component is complete. All properties share one changed signal, so refresh emits it only after
 * the last of them is set.
 */
#include "features/team/ui/membersheet.h"

#include "core/kernel/container.h"
#include "design_system/components/rows/korvoavatar.h"
#include "design_system/icons/korvoicons.h"
#include "domain/session/actingas.h"
#include "domain/session/claimsproviders.h"
#include "ui/people/lastactivity.h"
#include "features/oncall/state/siteoncall.h"
#include "features/team/ui/teammodals.h"
#include "ui/viewmodel/containerscope.h"

#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

int glyphOf(MemberSheetIcon icon)
{
    switch (icon) {
    case MemberSheetIcon::none:
        return -1;
    case MemberSheetIcon::remove:
        return static_cast<int>(ds::Icon::Trash2);
    case MemberSheetIcon::invite:
        return static_cast<int>(ds::Icon::Mail);
    case MemberSheetIcon::password:
        return static_cast<int>(ds::Icon::ShieldCheck);
    case MemberSheetIcon::viewAs:
        return static_cast<int>(ds::Icon::Eye);
    }
    // Reached only by a value outside the enumerators. Leaving out a default case lets the
    // compiler warn when a new icon is not handled above.
    return -1;
}

// A provider of the session the container may not have (a bare test): false.
template<typename P>
bool readFlag(ProviderContainer &container, const P &provider)
{
    try {
        return container.read(provider);
    } catch (...) {
        return false;
    }
}

} // namespace

namespace teamui {

MemberSheetRowItem MemberSheetRowItem::of(const MemberSheetRow &row)
{
    MemberSheetRowItem item;
    item.key = row.key;
    item.title = row.title;
    item.value = row.value;
    item.subtitle = row.subtitle;
    item.attention = row.attention;
    item.action = row.action ? static_cast<int>(*row.action) : -1;
    item.icon = glyphOf(row.icon);
    return item;
}

MemberSheetCardItem MemberSheetCardItem::of(const MemberSheetCard &card)
{
    MemberSheetCardItem item;
    item.key = card.key;
    item.header = card.header;
    item.caption = card.caption;
    for (const MemberSheetRow &row : card.rows)
        item.rows.append(MemberSheetRowItem::of(row));
    return item;
}

} // namespace teamui

QCoro::Task<std::optional<MemberSheetAction>> showMemberSheet(QPointer<QQuickItem> context, MemberSheetInput input)
{
    QVariantMap properties;
    properties.insert(u"input"_s, QVariant::fromValue(input));
    const std::optional<QVariant> closed = co_await showTeamSheet(context, u"MemberSheet.qml"_s, properties);
    // A dismissed sheet and one closed with something that is no number both count as no choice.
    if (!closed || !closed->canConvert<int>())
        co_return std::nullopt;
    const int value = closed->toInt();
    // Relies on changeRole being the first enumerator and setPhone the last. An action added after
    // setPhone would be discarded here until the upper bound is moved.
    if (value < static_cast<int>(MemberSheetAction::changeRole) || value > static_cast<int>(MemberSheetAction::setPhone))
        co_return std::nullopt;
    co_return static_cast<MemberSheetAction>(value);
}

void MemberSheetModel::setInput(const MemberSheetInput &input)
{
    m_input = input;
    // Until the component is complete the input is only stored, so setting it during creation does
    // not compute the content twice.
    if (m_complete)
        refresh();
}

// These getters read the input directly, while pills, presence and cards hold what the last
// refresh computed.
QString MemberSheetModel::identifier() const { return m_input ? m_input->subject.identifier : QString(); }
QString MemberSheetModel::address() const
{
    return m_input ? m_input->subject.address.value_or(QString()) : QString();
}
QString MemberSheetModel::avatarIdentity() const { return m_input ? m_input->subject.member.email : QString(); }
QString MemberSheetModel::avatarInitials() const
{
    // A member without a name gets empty initials; the email address is not used in its place.
    if (!m_input || !m_input->subject.member.name)
        return {};
    return ds::avatar::monogramOf(*m_input->subject.member.name);
}
QString MemberSheetModel::semanticLabel() const { return m_input ? m_input->subject.semanticLabel : QString(); }

void MemberSheetModel::componentComplete()
{
    m_complete = true;
    refresh();
}

void MemberSheetModel::refresh()
{
    // The lists are appended to below, so a second refresh would double them without this.
    m_cards.clear();
    m_pills.clear();
    m_presence = 0;
    if (!m_input) {
        Q_EMIT changed();
        return;
    }
    ProviderContainer *container = containerOf(this);
    MemberSheetSetting setting;
    setting.onCallAsOf = m_input->onCallAsOf;
    setting.onCallKnown = m_input->onCallKnown;
    setting.siteName = m_input->siteName;
    setting.options = m_input->options;
    // The provider yields a clock, which the second pair of parentheses calls. One `now` serves
    // both presence and cards, so they cannot disagree. Without a container the system's UTC time
    // is used and the two flags below keep their defaults.
    setting.now = container ? container->read(onCallClockProvider)() : QDateTime::currentDateTimeUtc();
    if (container) {
        setting.realSuperAdmin = readFlag(*container, realSuperAdminProvider);
        setting.acting = readFlag(*container, isActingProvider);
    }
    const MemberSheetSubject &subject = m_input->subject;
    const TeamMember &member = subject.member;
    // Unreachable still counts as on call: onCallUnreachable passes true and true to onCallPills,
    // onCall passes true and false, and other states pass false twice.
    const bool onCall = subject.onCall.state == MemberOnCallState::onCall ||
                        subject.onCall.state == MemberOnCallState::onCallUnreachable;
    for (const TeamPill &pill : memberPills(member, subject.isSelf,
                                            onCallPills(onCall, subject.onCall.state == MemberOnCallState::onCallUnreachable)))
        m_pills.append(teamui::TeamPillItem::of(pill));
    m_presence = static_cast<int>(avatarPresenceFor(member.enabled, member.lastSeen, setting.now, member.state));
    for (const MemberSheetCard &card : memberSheetCards(subject, setting))
        m_cards.append(teamui::MemberSheetCardItem::of(card));
    Q_EMIT changed();
}

} // namespace korvo

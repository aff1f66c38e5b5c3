#include "features/team/ui/membersheet.h"

#include "core/kernel/container.h"
#include "design_system/components/rows/korvoavatar.h"
#include "design_system/icons/korvoicons.h"
#include "domain/session/actingas.h"
#include "domain/session/claimsproviders.h"
#include "features/team/state/lastactivity.h"
#include "features/oncall/state/siteoncall.h"
#include "features/team/ui/teammodals.h"
#include "features/team/ui/teampills.h"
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
    return -1;
}

QVariantMap rowToVariant(const MemberSheetRow &row)
{
    return {{u"key"_s, row.key},
            {u"title"_s, row.title},
            {u"value"_s, row.value},
            {u"subtitle"_s, row.subtitle},
            {u"attention"_s, row.attention},
            {u"action"_s, row.action ? static_cast<int>(*row.action) : -1},
            {u"icon"_s, glyphOf(row.icon)}};
}

QVariantList cardsToVariant(const QList<MemberSheetCard> &cards)
{
    QVariantList list;
    for (const MemberSheetCard &card : cards) {
        QVariantList rows;
        for (const MemberSheetRow &row : card.rows)
            rows.append(rowToVariant(row));
        list.append(QVariantMap{
            {u"key"_s, card.key}, {u"header"_s, card.header}, {u"caption"_s, card.caption}, {u"rows"_s, rows}});
    }
    return list;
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

QCoro::Task<std::optional<MemberSheetAction>> showMemberSheet(QPointer<QQuickItem> context, MemberSheetInput input)
{
    QVariantMap properties;
    properties.insert(u"input"_s, QVariant::fromValue(input));
    const std::optional<QVariant> closed = co_await showTeamSheet(context, u"MemberSheet.qml"_s, properties);
    if (!closed || !closed->canConvert<int>())
        co_return std::nullopt;
    const int value = closed->toInt();
    if (value < static_cast<int>(MemberSheetAction::changeRole) || value > static_cast<int>(MemberSheetAction::setPhone))
        co_return std::nullopt;
    co_return static_cast<MemberSheetAction>(value);
}

void MemberSheetModel::setInput(const QVariant &input)
{
    m_input = input;
    m_parsed.reset();
    if (input.canConvert<MemberSheetInput>())
        m_parsed = input.value<MemberSheetInput>();
    if (m_complete)
        refresh();
}

QString MemberSheetModel::identifier() const { return m_parsed ? m_parsed->subject.identifier : QString(); }
QString MemberSheetModel::address() const
{
    return m_parsed ? m_parsed->subject.address.value_or(QString()) : QString();
}
QString MemberSheetModel::avatarIdentity() const { return m_parsed ? m_parsed->subject.member.email : QString(); }
QString MemberSheetModel::avatarInitials() const
{
    if (!m_parsed || !m_parsed->subject.member.name)
        return {};
    return ds::avatar::monogramOf(*m_parsed->subject.member.name);
}
QString MemberSheetModel::semanticLabel() const { return m_parsed ? m_parsed->subject.semanticLabel : QString(); }

void MemberSheetModel::componentComplete()
{
    m_complete = true;
    refresh();
}

void MemberSheetModel::refresh()
{
    m_cards.clear();
    m_pills.clear();
    m_presence = 0;
    if (!m_parsed) {
        Q_EMIT changed();
        return;
    }
    ProviderContainer *container = containerOf(this);
    MemberSheetSetting setting;
    setting.onCallAsOf = m_parsed->onCallAsOf;
    setting.onCallKnown = m_parsed->onCallKnown;
    setting.siteName = m_parsed->siteName;
    setting.options = m_parsed->options;
    setting.now = container ? container->read(onCallClockProvider)() : QDateTime::currentDateTimeUtc();
    if (container) {
        setting.realSuperAdmin = readFlag(*container, realSuperAdminProvider);
        setting.acting = readFlag(*container, isActingProvider);
    }
    const MemberSheetSubject &subject = m_parsed->subject;
    const TeamMember &member = subject.member;
    const bool onCall = subject.onCall.state == MemberOnCallState::onCall ||
                        subject.onCall.state == MemberOnCallState::onCallUnreachable;
    m_pills = pillsToVariant(memberPills(
        member, subject.isSelf,
        onCallPills(onCall, subject.onCall.state == MemberOnCallState::onCallUnreachable)));
    m_presence = static_cast<int>(avatarPresenceFor(member.enabled, member.lastSeen, setting.now, member.state));
    m_cards = cardsToVariant(memberSheetCards(subject, setting));
    Q_EMIT changed();
}

} // namespace korvo

/*
 * Turns the account header's state into a plain value that QML can read. The builder given to
 * watchState combines the provider's state with two inputs from the host, placement and selection,
 * and keeps the result in m_view. Each setter ignores an unchanged value, stores a new one and
 * calls inputChanged. The deletion opener at the end is separate and shares no state with the
 * model.
 */
#include "features/admin/ui/accountheadermodel.h"

#include "features/admin/ui/accountdeletionsheet.h"
#include "ui/people/teamerrors.h"

#include <QPointer>
#include <QQuickItem>

using namespace Qt::StringLiterals;

namespace korvo {

AccountHeaderView AccountHeaderView::of(const AccountIdentityHeaderContent &content)
{
    AccountHeaderView view;
    view.avatarIdentity = content.avatarIdentity;
    view.title = content.title;
    view.subtitle = content.subtitle.value_or(QString());
    view.semanticLabel = content.semanticLabel;
    // The emphasis enum is stored as an int, the type that the QML value type exposes.
    for (const AccountPill &pill : content.pills)
        view.pills.append(AccountPillItem{pill.label, static_cast<int>(pill.emphasis)});
    view.pillsWrap = content.pillsWrap;
    view.compact = content.compact;
    view.inset = content.inset;
    view.tappable = content.tappable;
    view.selected = content.selected;
    return view;
}

AccountIdentityHeaderModel::AccountIdentityHeaderModel(QObject *parent)
    : ScreenViewModel(parent)
{
    // The first function picks the provider from the current placement: onPage passes true, every
    // other placement false.
    watchState(
        [this]() -> const auto & {
            return accountHeaderStateProvider(m_placement == SettingsIdentityPlacement::onPage);
        },
        [this](const AccountHeaderState &state) {
            m_view = AccountHeaderView::of(accountIdentityHeader(state, m_placement, m_hostSelected));
            return screenStatusFrom(false, true, false, nullptr, {});
        },
        [](std::exception_ptr error) { return teamErrorText(error); });
}

void AccountIdentityHeaderModel::setPlacement(const QString &placement)
{
    const SettingsIdentityPlacement next = settingsIdentityPlacementFromName(placement);
    if (next == m_placement)
        return;
    m_placement = next;
    // placement and inCard read m_placement directly, so they are already right here, while m_view
    // still holds the view built for the old placement.
    Q_EMIT changed();
    inputChanged();
}

void AccountIdentityHeaderModel::setHostSelected(bool selected)
{
    if (selected == m_hostSelected)
        return;
    m_hostSelected = selected;
    inputChanged();
}

Override accountDeletionOpenerOverride()
{
    return overrideWithValue(accountDeletionOpenerProvider,
                             AccountDeletionOpener([](QObject *context, ProviderContainer &container) {
                                 // A context that is null or not a QQuickItem becomes a null
                                 // pointer here.
                                 return showAccountDeletion(QPointer<QQuickItem>(qobject_cast<QQuickItem *>(context)),
                                                            container);
                             }));
}

} // namespace korvo

#include "moc_accountheadermodel.cpp"

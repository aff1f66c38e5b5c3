/*
 * Shows the people of the beta-access list as rows and sends a switch change for one of them. The
 * view is built from three inputs: the provider's list, the overrides held here and the set of
 * usernames whose change is still being sent. setBetaAccess finds the person in the last list and
 * starts switchFlow, which updates the overrides and the set before and after the request and
 * calls inputChanged each time.
 */
#include "features/admin/ui/betaaccesspeoplemodel.h"

#include "core/kernel/async.h"
#include "domain/session/tolvanadminclient.h"
#include "ui/modal/snackbar.h"
#include "ui/people/teamerrors.h"
#include "ui/viewas/viewasproviders.h"

using namespace Qt::StringLiterals;

namespace korvo {

BetaAccessRowItem BetaAccessRowItem::of(const BetaAccessRow &row)
{
    BetaAccessRowItem item;
    item.username = row.username;
    item.toggle = row.kind == BetaAccessRowKind::toggle;
    item.title = row.title;
    item.subtitle = row.subtitle;
    item.value = row.value;
    item.busy = row.busy;
    item.valueText = row.valueText;
    item.semanticLabel = row.semanticLabel;
    return item;
}

BetaAccessPeopleView BetaAccessPeopleView::of(const BetaAccessList &list, const QHash<QString, bool> &overrides,
                                              const QSet<QString> &inFlight)
{
    const BetaAccessPeople people = betaAccessPeople(list, overrides, inFlight);
    BetaAccessPeopleView view;
    view.query = list.query;
    view.face = people.face;
    view.rows.reserve(people.rows.size());
    for (const BetaAccessRow &row : people.rows)
        view.rows.append(BetaAccessRowItem::of(row));
    // The optional text is split into a flag and a string, so the view can tell a missing cap line
    // from its text.
    view.capShown = people.capText.has_value();
    view.capText = people.capText.value_or(QString());
    view.emptyText = people.emptyText;
    view.errorText = people.errorText;
    return view;
}

BetaAccessPeopleModel::BetaAccessPeopleModel(QObject *parent)
    : ScreenViewModel(parent)
{
    watchState([]() -> const auto & { return betaAccessListProvider; },
               [this](const BetaAccessList &list) {
                   // The list is kept because setBetaAccess later looks the person up in it by
                   // username.
                   m_list = list;
                   m_view = BetaAccessPeopleView::of(list, m_overrides, m_inFlight);
                   // The body shows its own loading, retry and empty rows.
                   return screenStatusFrom(false, true, false, nullptr, {});
               },
               [](std::exception_ptr error) { return teamErrorText(error); });
}

void BetaAccessPeopleModel::setQuery(const QString &text)
{
    // The container is used only while the model is attached; an edit before that is dropped.
    if (!isAttached())
        return;
    container().read(betaAccessQueryProvider.notifier()).set(text);
}

void BetaAccessPeopleModel::clearQuery()
{
    setQuery(QString());
}

void BetaAccessPeopleModel::retry()
{
    if (!isAttached())
        return;
    container().invalidate(viewAsUsersProvider);
}

void BetaAccessPeopleModel::setBetaAccess(const QString &username, bool wanted, QQuickItem *context)
{
    // A second turn for a username still in flight is ignored, so two requests for one person
    // can't overlap. Without matches there is no row to look up.
    if (!isAttached() || m_inFlight.contains(username) || !m_list.matches)
        return;
    for (const ViewAsUser &person : m_list.matches->rows) {
        if (person.username != username)
            continue;
        // Only a person who shows a switch can be changed.
        if (person.superAdmin || !person.sub || !person.betaAccess)
            return;
        // The person is passed by value, since m_list can be replaced while the coroutine waits
        // and a reference into its rows would dangle.
        fireAndForget(switchFlow(person, wanted, QPointer<QQuickItem>(context)), u"beta access"_s);
        return;
    }
}

QCoro::Task<> BetaAccessPeopleModel::switchFlow(ViewAsUser person, bool wanted, QPointer<QQuickItem> context)
{
    // The model can be destroyed during the await below, so after it members are reached only
    // through this pointer.
    QPointer<BetaAccessPeopleModel> self(this);
    const QString username = person.username;
    // These checks are repeated because the flow can also be called directly, without
    // setBetaAccess.
    if (!person.sub || m_inFlight.contains(username))
        co_return;
    // Made before the first suspension, from the item as it is when the flow starts.
    const modal::SnackBarMessenger messenger(context.data());
    // Example: wanted is true, so the override becomes true and the username is marked in flight.
    // If the backend answers false, the override becomes false and the snack bar tells of it; if
    // it answers true, nothing is shown.
    m_overrides.insert(username, wanted);
    m_inFlight.insert(username);
    inputChanged();

    const std::shared_ptr<TolvanAdminClient> client = container().read(tolvanAdminClientProvider);
    std::optional<bool> answered;
    std::exception_ptr failure;
    try {
        answered = co_await client->setBetaAccess(*person.sub, wanted);
    } catch (...) {
        // The exception is kept instead of handled here, so that the check on self comes first for
        // success and failure alike.
        failure = std::current_exception();
    }
    if (!self)
        co_return; // the body has gone: the answer is dropped
    const QString name = person.displayName();
    if (failure) {
        self->m_overrides.remove(username);
        messenger.show(betaAccessFailed(name, wanted, failure));
    } else {
        self->m_overrides.insert(username, *answered);
        if (*answered != wanted)
            messenger.show(betaAccessFailed(name, wanted));
    }
    // Both outcomes reach this line. A username left in the set would make setBetaAccess ignore
    // that person from then on.
    self->m_inFlight.remove(username);
    self->inputChanged();
}

} // namespace korvo

/*
 * Rebuilds plain view values from provider state for QML to draw, and starts the view-as actions
 * when a card is used. Each model's constructor registers a watch callback that refills m_view.
 * The flags m_stopping, m_busy and m_starting live in the models and not in the watched state, so
 * code that changes one must call inputChanged() to get a rebuild. The actions do nothing while
 * the model is not attached. Those that wait for a result and then touch the model again go
 * through a QPointer, because the model may be gone by then.
 */
#include "features/admin/ui/viewascards.h"

#include "core/freshness/freshnessclock.h"
#include "core/kernel/async.h"
#include "ui/modal/snackbar.h"
#include "ui/people/teamerrors.h"
#include "ui/viewas/allowactions.h"
#include "ui/viewas/startviewingas.h"
#include "ui/viewas/viewasproviders.h"
#include "ui/viewas/viewastexts.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The cards draw their own faces; the shared status only says "loaded".
ScreenStatus shownStatus() { return screenStatusFrom(false, true, false, nullptr, {}); }

// The provider holds a function, not a time, so the second pair of parentheses asks the clock anew
// at each rebuild.
QDateTime nowOf(ProviderContainer &container) { return container.read(freshnessClockProvider)(); }

} // namespace

// ---- Viewing as ----

ViewAsViewingView ViewAsViewingView::of(const std::optional<ViewAsViewingContent> &content, bool stopping)
{
    // Without a session the result is a default view with shown false. The stopping flag is copied
    // before that early return, so it survives the session disappearing while a stop is still
    // running.
    ViewAsViewingView view;
    view.stopping = stopping;
    if (!content)
        return view;
    view.shown = true;
    view.avatarIdentity = content->avatarIdentity;
    view.inactive = content->inactive;
    view.title = content->title;
    view.subtitle = content->subtitle;
    view.disabledPill = content->disabledPill;
    view.spoken = content->spoken;
    view.timeLeftValue = content->timeLeftValue;
    view.allowActions = content->allowActions;
    view.stopSpoken = content->stopSpoken;
    return view;
}

int ViewAsViewingView::presence() const
{
    // QML gets the enum as a plain int. Just two values can come out of here, inactive or none.
    return int(inactive ? ds::AvatarPresence::inactive : ds::AvatarPresence::none);
}

ViewAsViewingModel::ViewAsViewingModel(QObject *parent) : ScreenViewModel(parent)
{
    watchState([]() -> const auto & { return viewAsViewingStateProvider; },
               [this](const ViewAsViewingState &state) {
                   // Left empty when there is no session, which makes of() return the hidden card.
                   // The time is read here and not taken from the state, so a rebuild with an
                   // unchanged session still gives fresh minutes.
                   std::optional<ViewAsViewingContent> content;
                   if (state.session)
                       content = viewAsViewingContent(*state.session, state.site, nowOf(container()));
                   m_view = ViewAsViewingView::of(content, m_stopping);
                   return shownStatus();
               },
               [](std::exception_ptr error) { return teamErrorText(error); });
}

ViewAsViewingModel::~ViewAsViewingModel() = default;

// The clock services must be stored first, because the timer is created from them. The callback
// captures this, and the handle that owns the timer is a member of the same model.
void ViewAsViewingModel::screenAttached()
{
    m_time = container().read(clockProvider);
    // Only rebuilds, so the minutes left move on.
    m_tick = m_time.timers->repeating(60'000, [this] { inputChanged(); });
}

void ViewAsViewingModel::setAllowActions(bool wanted, QQuickItem *context)
{
    if (!isAttached())
        return;
    // The QPointer turns null if the item is destroyed while the change is under way, where a raw
    // pointer would dangle. Unlike stop(), there is no busy flag here, so a second call starts a
    // second change.
    fireAndForget(changeAllowActions(QPointer<QQuickItem>(context), &container(), wanted), u"view-as actions"_s);
}

void ViewAsViewingModel::stop()
{
    // A second press finds m_stopping already true, because stopFlow() sets it before its first
    // wait.
    if (!isAttached() || m_stopping)
        return;
    fireAndForget(stopFlow(), u"view-as stop"_s);
}

QCoro::Task<> ViewAsViewingModel::stopFlow()
{
    // Taken before the wait: afterwards the members may be used through self alone.
    QPointer<ViewAsViewingModel> self(this);
    m_stopping = true;
    inputChanged();
    // The failure is kept aside so that the flag is reset on both paths. Rethrowing straight from
    // the catch block would leave the card stuck in its stopping state.
    std::exception_ptr failure;
    try {
        co_await container().read(actingAsProvider.notifier()).stop();
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) {
        self->m_stopping = false;
        self->inputChanged();
    }
    // Passes the failure on to whoever awaits the task; this part no longer touches the model.
    if (failure)
        std::rethrow_exception(failure);
}

// ---- Resume ----

ViewAsResumeModel::ViewAsResumeModel(QObject *parent) : ScreenViewModel(parent)
{
    watchState([]() -> const auto & { return resumableActingProvider; },
               [this](const AsyncValue<std::optional<ActingAs>> &held) {
                   // There are two levels of absence: a null pointer means no value is held, and
                   // an empty optional means the value says there is no session. Both leave
                   // m_content empty and the card hidden.
                   const std::optional<ActingAs> *session = held.valueOrNull();
                   // The minutes as they are at this rebuild; nothing ticks.
                   m_content.reset();
                   if (session && session->has_value())
                       m_content = viewAsResumeContent(**session, nowOf(container()));
                   m_view = ViewAsResumeView{};
                   m_view.busy = m_busy;
                   if (m_content) {
                       m_view.shown = true;
                       m_view.title = m_content->title;
                       m_view.value = m_content->value;
                   }
                   return shownStatus();
               },
               [](std::exception_ptr error) { return teamErrorText(error); });
}

void ViewAsResumeModel::resume(QQuickItem *context)
{
    // An empty m_content means the card is hidden, so there is nothing to resume.
    if (!isAttached() || m_busy || !m_content)
        return;
    fireAndForget(resumeFlow(QPointer<QQuickItem>(context)), u"view-as resume"_s);
}

QCoro::Task<> ViewAsResumeModel::resumeFlow(QPointer<QQuickItem> context)
{
    QPointer<ViewAsResumeModel> self(this);
    // The container and the messenger are fetched before the wait, since the code after it must
    // not go through this. Unlike stopFlow(), a failure ends here as a snack bar and is not
    // rethrown.
    ProviderContainer *const container = &this->container();
    const modal::SnackBarMessenger messenger(context.data());
    m_busy = true;
    inputChanged();
    try {
        const bool resumed = co_await container->read(actingAsProvider.notifier()).resume();
        // The backend has no session any more: read again, which hides the card.
        if (!resumed)
            container->invalidate(resumableActingProvider);
    } catch (...) {
        messenger.show(viewAsErrorText(std::current_exception()));
    }
    // Reached after success, after a refused resume and after an error alike, so the busy state is
    // cleared in each case.
    if (self) {
        self->m_busy = false;
        self->inputChanged();
    }
}

// ---- Pick a person ----

ViewAsPillItem ViewAsPillItem::of(const TeamPill &pill)
{
    return ViewAsPillItem{pill.label, int(pill.emphasis), pill.muted, pill.kind == TeamPill::Kind::attention};
}

// The prefix keeps keys apart when one person appears in both lists: "ann" becomes
// "view-as-recent:ann" in one and "view-as-user:ann" in the other.
ViewAsPickRowItem ViewAsPickRowItem::of(const ViewAsPickRow &row, const QString &keyPrefix)
{
    ViewAsPickRowItem item;
    item.username = row.username;
    item.key = keyPrefix + u":"_s + row.username;
    item.avatarIdentity = row.avatarIdentity;
    item.presence = int(row.presence);
    item.title = row.title;
    item.subtitle = row.subtitle;
    item.value = row.value;
    if (row.statePill)
        item.pills.append(ViewAsPillItem::of(*row.statePill));
    if (row.chipPill)
        item.pills.append(ViewAsPillItem::of(*row.chipPill));
    item.spoken = row.spoken;
    item.busy = row.busy;
    return item;
}

// The query is passed separately and shown as typed, untrimmed. The optional cap text is split
// into a flag and a string, with an empty string when there is none.
ViewAsPickerView ViewAsPickerView::of(const QString &query, const ViewAsPicker &picker)
{
    ViewAsPickerView view;
    view.query = query;
    view.recentFace = picker.recentFace;
    for (const ViewAsPickRow &row : picker.recentRows)
        view.recentRows.append(ViewAsPickRowItem::of(row, u"view-as-recent"_s));
    view.recentErrorText = picker.recentErrorText;
    view.everyoneHeaderShown = picker.everyoneHeader;
    view.face = picker.everyoneFace;
    for (const ViewAsPickRow &row : picker.everyoneRows)
        view.rows.append(ViewAsPickRowItem::of(row, u"view-as-user"_s));
    view.capShown = picker.capText.has_value();
    view.capText = picker.capText.value_or(QString());
    view.emptyText = picker.emptyText;
    view.errorText = picker.everyoneErrorText;
    return view;
}

ViewAsPickerModel::ViewAsPickerModel(QObject *parent) : ScreenViewModel(parent)
{
    watchState([]() -> const auto & { return viewAsPickerInputProvider; },
               [this](const ViewAsPickerInput &input) {
                   // The input is kept because pick() later looks the tapped person up in it.
                   m_input = input;
                   m_view = ViewAsPickerView::of(input.query, viewAsPicker(input, nowOf(container()), m_starting));
                   return shownStatus();
               },
               [](std::exception_ptr error) { return teamErrorText(error); });
}

void ViewAsPickerModel::setQuery(const QString &text)
{
    if (!isAttached())
        return;
    // The text goes to the provider; m_input and m_view change in the watch callback alone.
    container().read(viewAsQueryProvider.notifier()).set(text);
}

void ViewAsPickerModel::clearQuery() { setQuery(QString()); }

void ViewAsPickerModel::retryRecent()
{
    if (isAttached())
        container().invalidate(viewAsRecentProvider);
}

void ViewAsPickerModel::retryPeople()
{
    if (isAttached())
        container().invalidate(viewAsUsersProvider);
}

// Resolves the username to a display name and roles line from the data behind the current list,
// then hands over to startViewingAs. The guard is per person: while "ann" is starting, another tap
// on ann is dropped but one on "bob" goes through.
void ViewAsPickerModel::pick(const QString &username, bool recent, QQuickItem *context)
{
    if (!isAttached() || (m_starting && *m_starting == username))
        return;
    std::optional<QString> displayName;
    std::optional<QString> rolesLine;
    // The recent branch takes its roles from the loaded people list through this helper. The
    // result is nullopt if that list has no value or lacks the person, and the start goes ahead
    // without roles.
    const auto directoryRolesLine = [&]() -> std::optional<QString> {
        const AsyncValue<QList<ViewAsUser>> users = container().read(viewAsUsersProvider);
        if (const QList<ViewAsUser> *list = users.valueOrNull()) {
            for (const ViewAsUser &user : *list) {
                if (user.username == username)
                    return viewas::rolesLine(user);
            }
        }
        return std::nullopt;
    };
    // Recent people count only while the search is blank; a query of spaces trims to empty and
    // passes.
    if (recent && m_input.recent && m_input.query.trimmed().isEmpty()) {
        for (const RecentTarget &target : recentTargetsToShow(*m_input.recent)) {
            if (target.username == username) {
                displayName = target.displayName();
                rolesLine = directoryRolesLine();
                break;
            }
        }
    } else if (!recent && m_input.matches) {
        for (const ViewAsUser &user : m_input.matches->rows) {
            if (user.username == username) {
                displayName = user.displayName();
                rolesLine = viewas::rolesLine(user);
                break;
            }
        }
    }
    // The person is not in the current data, for instance because the list changed just before the
    // tap, so the tap is ignored.
    if (!displayName)
        return;
    QPointer<ViewAsPickerModel> self(this);
    // startViewingAs reports progress through this setter, which stores the name and rebuilds the
    // rows. It may be called after the model is gone, hence the check.
    const ViewAsBusySetter busy = [self](std::optional<QString> who) {
        if (!self)
            return;
        self->m_starting = std::move(who);
        self->inputChanged();
    };
    fireAndForget(startViewingAs(QPointer<QQuickItem>(context), &container(), *displayName, busy, username, rolesLine),
                  u"view as"_s);
}

} // namespace korvo

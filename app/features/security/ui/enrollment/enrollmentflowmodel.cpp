/*
 * Leads the user through setting up a passkey: the steps Why, Passkey, Backup and Done, or
 * straight from Passkey when m_startAtPasskey is set. Attaching subscribes to the security
 * overview, and reaching the Passkey step adds the device's label, which seeds the name, and the
 * availability check, which enables creation. runCreate writes through the overview's notifier and
 * moves on to Backup, where a phone number may be verified. While m_busy is set the flow can't be
 * cancelled or taken back, and m_closed lets closeRequested go out only once.
 */
#include "features/security/ui/enrollment/enrollmentflowmodel.h"

#include "features/security/ui/enrollment/enrollmenttexts.h"

#include "core/config/configproviders.h"
#include "core/device/deviceproviders.h"
#include "core/kernel/async.h"
#include "core/passkeys/passkeybridge.h"
#include "features/security/state/securityoverview.h"
#include "features/security/ui/securitymodals.h"
#include "features/stepup/state/stepuptexts.h"

using namespace Qt::StringLiterals;

namespace korvo {

EnrollmentFlowModel::EnrollmentFlowModel(QObject *parent)
    : ViewModel(parent)
{
}

EnrollmentFlowModel::~EnrollmentFlowModel() = default;

void EnrollmentFlowModel::setStartAtPasskey(bool start)
{
    // Only takes effect before attaching: attached() picks its subscriptions by the step, and a
    // later change would throw a running flow back to its start.
    if (isAttached() || start == m_startAtPasskey)
        return;
    m_startAtPasskey = start;
    m_step = start ? Passkey : Why;
    Q_EMIT changed();
}

void EnrollmentFlowModel::setView(QQuickItem *view)
{
    if (m_view == view)
        return;
    m_view = view;
    Q_EMIT viewChanged();
}

void EnrollmentFlowModel::attached()
{
    ProviderContainer &c = container();
    // Read before the subscriptions, because seedName builds the default name from it.
    m_web = c.read(isWebProvider);
    // Held for the whole flow: the creation writes through its notifier and
    // the backup step reads it.
    listen(securityOverviewProvider, [this](const AsyncValue<SecurityOverview> &overview) {
        m_overview = overview;
        Q_EMIT changed();
    }, true);
    // A flow that starts at this step never passes through goTo to get here, so it subscribes now.
    if (m_step == Passkey)
        watchPasskeyStep();
}

void EnrollmentFlowModel::watchPasskeyStep()
{
    // Going Why, Passkey, back and Passkey again calls this twice; without the flag each listener
    // would be added a second time.
    if (m_passkeyWatched)
        return;
    m_passkeyWatched = true;
    listen(deviceDescriptorProvider, [this](const AsyncValue<DeviceDescriptor> &descriptor) {
        // An update without a value keeps the label already known.
        if (const DeviceDescriptor *described = descriptor.valueOrNull())
            m_deviceLabel = described->label;
        seedName();
    }, true);
    listen(passkeyAvailableProvider, [this](const AsyncValue<bool> &available) {
        m_available = available;
        Q_EMIT changed();
    }, true);
}

void EnrollmentFlowModel::seedName()
{
    // The first description seeds the field once; what the user does with
    // it afterwards (clearing it included) stays.
    if (m_seeded || m_step != Passkey || !m_deviceLabel)
        return;
    m_seeded = true;
    setName(enrollment::defaultPasskeyName(*m_deviceLabel, m_web));
}

void EnrollmentFlowModel::goTo(Step step)
{
    // Set first, since seedName does nothing until m_step is Passkey.
    m_step = step;
    if (step == Passkey) {
        watchPasskeyStep();
        seedName();
    }
    Q_EMIT changed();
}

QString EnrollmentFlowModel::title() const
{
    switch (m_step) {
    case Why:
        return QString::fromUtf16(enrollment::texts::whyTitle);
    case Passkey:
        return QString::fromUtf16(enrollment::texts::passkeyTitle);
    case Backup:
        return QString::fromUtf16(enrollment::texts::backupTitle);
    case Done:
        return QString::fromUtf16(enrollment::texts::doneTitle);
    }
    return {};
}

QString EnrollmentFlowModel::whyDetail() const { return enrollment::whyDetail(m_web); }

QString EnrollmentFlowModel::passkeyIntro() const { return enrollment::passkeyIntro(m_web); }

bool EnrollmentFlowModel::passkeyUnavailable() const
{
    // Three cases: a value of false means unavailable, true means creation can go ahead, and no
    // value makes both this and createEnabled false, so the step neither reports a lack nor offers
    // the button.
    const bool *available = m_available.valueOrNull();
    return available && !*available;
}

bool EnrollmentFlowModel::createEnabled() const
{
    // No value yet (still asking, or the check failed): nothing to create with.
    const bool *available = m_available.valueOrNull();
    return !m_busy && available && *available;
}

void EnrollmentFlowModel::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    Q_EMIT nameChanged();
}

QString EnrollmentFlowModel::passkeySecondaryLabel() const
{
    // Has to match passkeySecondary, which cancels or goes back by the same flag.
    return QString::fromUtf16(m_startAtPasskey ? enrollment::texts::cancel : enrollment::texts::back);
}

// Returns a copy, so runVerifyPhone can go on using it when a new overview replaces m_overview.
std::optional<SecurityOverview> EnrollmentFlowModel::heldOverview() const
{
    if (const SecurityOverview *overview = m_overview.valueOrNull())
        return *overview;
    return std::nullopt;
}

QString EnrollmentFlowModel::backupSentence() const
{
    // Before attaching there is no container to read the clock from.
    if (!isAttached())
        return {};
    // The provider's value is a function; the second pair of brackets calls it for the present
    // time.
    const QDateTime now = container().read(securityClockProvider)();
    return enrollment::backupStatusSentence(heldOverview(), now);
}

bool EnrollmentFlowModel::offersVerify() const { return enrollment::backupOffersVerify(heldOverview()); }

void EnrollmentFlowModel::proceed()
{
    // The step is tested so that a second tap, arriving after the move, does nothing.
    if (m_step == Why)
        goTo(Passkey);
}

void EnrollmentFlowModel::cancel()
{
    // A running creation can't be cancelled from here; its write would go on after the flow had
    // closed.
    if (m_closed || m_busy)
        return;
    m_closed = true;
    Q_EMIT closeRequested(false);
}

void EnrollmentFlowModel::passkeySecondary()
{
    if (m_step != Passkey || m_busy)
        return;
    if (m_startAtPasskey)
        cancel();
    else
        goTo(Why);
}

void EnrollmentFlowModel::createPasskey()
{
    // createEnabled also covers m_busy, so a second tap during the creation starts nothing.
    if (m_step != Passkey || !createEnabled())
        return;
    fireAndForget(runCreate(), u"zone"_s);
}

QCoro::Task<> EnrollmentFlowModel::runCreate()
{
    // The trimmed name is the one sent: "  Desk  " is saved as "Desk". Blanks alone stop here,
    // before m_busy is set, so the user can correct the name at once.
    const QString name = m_name.trimmed();
    if (name.isEmpty()) {
        m_errorText = QString::fromUtf16(enrollment::texts::nameMissing);
        Q_EMIT changed();
        co_return;
    }
    m_busy = true;
    m_errorText.clear();
    Q_EMIT changed();

    // The flow may be destroyed while the platform prompt is open, so no member is touched after
    // the await until this has been tested.
    QPointer<EnrollmentFlowModel> self(this);
    // Keeps the overview (and so its notifier) alive until the write ends,
    // even when the flow goes meanwhile.
    const Subscription keep = container().listen(securityOverviewProvider, [](const AsyncValue<SecurityOverview> &) {});
    SecurityOverviewNotifier &overview = container().read(securityOverviewProvider.notifier());
    std::exception_ptr failure;
    try {
        co_await overview.addPasskey(name);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // Cleared on success and failure alike. After a failure the step is still Passkey and the user
    // can try again.
    m_busy = false;
    if (failure) {
        // A cancelled platform prompt has no sentence: the line goes.
        m_errorText = stepUpErrorText(failure).value_or(QString());
        Q_EMIT changed();
        co_return;
    }
    // Remembered for finish, which reports it when the flow closes. goTo also emits changed, so
    // the cleared m_busy needs no signal of its own.
    m_created = true;
    goTo(Backup);
}

void EnrollmentFlowModel::verifyPhone()
{
    if (m_step != Backup || !offersVerify())
        return;
    fireAndForget(runVerifyPhone(), u"zone"_s);
}

QCoro::Task<> EnrollmentFlowModel::runVerifyPhone()
{
    const std::optional<SecurityOverview> overview = heldOverview();
    // Checked again because the sheet needs the phone's masked number.
    if (!overview || !overview->phone)
        co_return;
    QPointer<EnrollmentFlowModel> self(this);
    const std::shared_ptr<const SecurityModals> modals = container().read(securityModalsProvider);
    QCoro::Task<bool> sheet = modals->phoneVerify(m_view, overview->phone->masked);
    // The sheet's answer is not used: what the step shows comes from the overview.
    co_await std::move(sheet);
    // A verified number has reloaded the overview; draw what it says now.
    if (self)
        Q_EMIT self->changed();
}

void EnrollmentFlowModel::toDone()
{
    if (m_step == Backup)
        goTo(Done);
}

void EnrollmentFlowModel::finish()
{
    if (m_step != Done || m_closed)
        return;
    // The same flag as in cancel, so whichever of the two comes first sends the only signal.
    m_closed = true;
    Q_EMIT closeRequested(m_created);
}

} // namespace korvo

#include "moc_enrollmentflowmodel.cpp"

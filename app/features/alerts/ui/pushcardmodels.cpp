/*
 * Backs two cards that ask the user to turn on push, one for the device and one for a site. Each
 * card listens to a provider once attached and mirrors its value into members that QML reads. User
 * actions go the other way, into providers and services, and the cards hide only when the listened
 * value changes. The two slow actions run as coroutines that may outlive their card, so they hold
 * it through a QPointer and check it after waiting.
 */
#include "features/alerts/ui/pushcardmodels.h"

#include "core/kernel/async.h"
#include "core/push/deviceregistrar.h"
#include "core/push/pushproviders.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace korvo {

QString PushPrimingCardModel::title() const
{
    return u"Turn on push alerts"_s;
}

QString PushPrimingCardModel::body() const
{
    return u"Get critical alarms on this device, even when Fernlo isn't open."_s;
}

QString PushPrimingCardModel::enableLabel() const
{
    return u"Enable"_s;
}

QString PushPrimingCardModel::dismissLabel() const
{
    return u"Dismiss"_s;
}

void PushPrimingCardModel::attached()
{
    listen(pushPrimingVisibleProvider, [this](const bool &visible) {
        if (visible == m_shown)
            return;
        m_shown = visible;
        Q_EMIT shownChanged();
    }, true);
}

void PushPrimingCardModel::enable()
{
    // The card can be destroyed while registration is running; the QPointer then reads as null.
    // The container is a plain pointer and must outlive the coroutine.
    QPointer<PushPrimingCardModel> self(this);
    ProviderContainer *container = &this->container();
    const std::shared_ptr<DeviceRegistrar> registrar = container->read(deviceRegistrarProvider);
    // A failure of the registration propagates to the error sink and sets nothing.
    fireAndForget([](QPointer<PushPrimingCardModel> self, ProviderContainer *container,
                     std::shared_ptr<DeviceRegistrar> registrar) -> QCoro::Task<> {
        // The lambda captures nothing and takes its values as parameters, because parameters are
        // copied into the coroutine frame while captures would die with the temporary lambda.
        co_await registrar->enableAndRegister();
        // Checked again after the wait: the card may have gone or been hidden meanwhile, and then
        // the prompt state is left alone.
        if (!self || !self->shown())
            co_return;
        container->read(pushPermissionAskedProvider.notifier()).isAsked();
        container->read(pushPrimingDismissedProvider.notifier()).isDismissed();
        container->invalidate(notificationPermissionProvider);
    }(self, container, registrar), u"push-priming"_s);
}

void PushPrimingCardModel::dismiss()
{
    container().read(pushPrimingDismissedProvider.notifier()).isDismissed();
}

QString PushSiteNudgeCardModel::title() const
{
    return m_site ? pushSiteNudgeCopy(m_site->name).title : QString();
}

QString PushSiteNudgeCardModel::body() const
{
    return m_site ? pushSiteNudgeCopy(m_site->name).body : QString();
}

QString PushSiteNudgeCardModel::turnOnLabel() const
{
    return u"Turn on"_s;
}

QString PushSiteNudgeCardModel::notNowLabel() const
{
    return u"Not now"_s;
}

void PushSiteNudgeCardModel::attached()
{
    listen(pushSiteNudgeProvider, [this](const std::optional<PushSite> &site) {
        if (site == m_site)
            return;
        // Another site is another card: it starts without an error.
        if (!site || !m_site || site->slug != m_site->slug)
            m_error.clear();
        m_site = site;
        Q_EMIT changed();
    }, true);
}

void PushSiteNudgeCardModel::turnOn()
{
    // The busy flag blocks a second tap until the first attempt has ended.
    if (m_busy || !m_site)
        return;
    m_busy = true;
    m_error.clear();
    Q_EMIT changed();
    QPointer<PushSiteNudgeCardModel> self(this);
    ProviderContainer *container = &this->container();
    fireAndForget([](QPointer<PushSiteNudgeCardModel> self, ProviderContainer *container, QString slug) -> QCoro::Task<> {
        const std::shared_ptr<const SitePushSettings> settings = container->read(sitePushSettingsProvider);
        // Both outcomes are stored first, so the card is released from its busy state before a
        // failure travels on.
        std::optional<QString> refusal;
        std::exception_ptr failure;
        try {
            co_await settings->turnOnPush(*container, slug);
        } catch (const SitePushRefused &e) {
            refusal = e.text();
        } catch (...) {
            failure = std::current_exception();
        }
        // Only a refusal has text for the user. Success and other failures leave the error empty,
        // as it was cleared at the start.
        if (self) {
            if (refusal)
                self->m_error = *refusal;
            self->m_busy = false;
            Q_EMIT self->changed();
        }
        // Comes last, since throwing earlier would leave the card busy for good.
        if (failure)
            std::rethrow_exception(failure);
    }(self, container, m_site->slug), u"push-site-nudge"_s);
}

void PushSiteNudgeCardModel::notNow()
{
    if (!m_site)
        return;
    // The dismissal is keyed by slug, so other sites keep their own.
    container().read(pushSiteNudgeDismissedProvider(m_site->slug).notifier()).isDismissed();
}

} // namespace korvo

#include "moc_pushcardmodels.cpp"

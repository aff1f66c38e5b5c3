/*
 * Builds the single row of each of two small cards from the security overview. The email row is
 * plain text; the passkey sign-in row can be a switch. Flipping it starts `set`, which marks the
 * card as saving, waits for the notifier and then clears the mark, with the rows refreshed at both
 * ends.
 */
#include "features/security/ui/smallcardmodels.h"

#include "core/config/configproviders.h"
#include "design_system/icons/korvoicons.h"
#include "features/security/state/securityoverview.h"
#include "features/security/ui/securitymodals.h"
#include "features/security/ui/securityuitexts.h"
#include "features/stepup/state/stepuptexts.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace texts = securityui;

EmailCodesBodyModel::EmailCodesBodyModel(QObject *parent)
    : SecurityCardModel(SecurityCard::emailCodes, parent)
{
}

QList<SecurityRow> EmailCodesBodyModel::rowsFor(const SecurityOverview &overview)
{
    SecurityRow row;
    row.key = u"security-email"_s;
    row.title = overview.emailMasked.isEmpty() ? texts::yourEmail : overview.emailMasked;
    row.subtitle = texts::emailSubtitle;
    row.leadingIcon = int(ds::Icon::Mail);
    row.value = texts::alwaysOn;
    return {row};
}

PasskeyLoginBodyModel::PasskeyLoginBodyModel(QObject *parent)
    : SecurityCardModel(SecurityCard::passkeyLogin, parent)
{
}

QList<SecurityRow> PasskeyLoginBodyModel::rowsFor(const SecurityOverview &overview)
{
    SecurityRow row;
    row.key = u"security-passkey-login"_s;
    row.title = texts::passkeyLoginTitle;
    // Tested first, so a demo account gets On or Off as text and no switch, even without passkeys.
    if (demo()) {
        row.value = overview.passkeyLoginEnabled ? texts::on : texts::off;
    } else if (overview.passkeys.isEmpty()) {
        row.subtitle = texts::addPasskeyFirst;
    } else {
        row.type = SecurityRow::Type::toggle;
        // Follows the overview, not the value being saved, so a failed save leaves nothing to roll
        // back here.
        row.checked = overview.passkeyLoginEnabled;
        row.subtitle = container().read(isWebProvider) ? texts::passkeyLoginSubtitleWeb : texts::passkeyLoginSubtitle;
        row.busy = m_saving;
        // A flip during a running save is ignored, which keeps saves from overlapping.
        setToggle(row.key, [this](bool enabled, QPointer<QQuickItem> context) {
            if (!m_saving)
                start(set(enabled, std::move(context)));
        });
    }
    return {row};
}

QCoro::Task<> PasskeyLoginBodyModel::set(bool enabled, QPointer<QQuickItem> context)
{
    // The model may be destroyed during the await. Hence the guarded pointer and the modals
    // fetched beforehand: a failure can still be shown, and members are touched only if `self` is
    // alive.
    QPointer<PasskeyLoginBodyModel> self(this);
    const std::shared_ptr<const SecurityModals> shown = modals();
    setSaving(true);
    std::exception_ptr failure;
    try {
        auto saving = notifier().setPasskeyLogin(enabled);
        co_await saving;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        shown->snackBar(context, stepUpErrorText(failure).value_or(texts::couldNotSave));
    if (self)
        self->setSaving(false);
}

void PasskeyLoginBodyModel::setSaving(bool saving)
{
    if (m_saving == saving)
        return;
    // Set before the refresh because rowsFor takes `busy` and the handler's check from it.
    m_saving = saving;
    refreshRows();
    Q_EMIT savingChanged();
}

} // namespace korvo

#include "moc_smallcardmodels.cpp"

/*
 * Turns the overview's phone record into the rows of the mobile number card. Without a number
 * there is a single row, which may lead to the settings; with one, a state row is followed by an
 * optional row for changing it. Tappable rows are tied to their behaviour by key: the row carries
 * the key and setAction() registers the handler under it. Handlers either emit a navigation
 * request or start the verification sheet. Demo mode registers no handlers.
 */
#include "features/security/ui/mobilenumbermodel.h"

#include "data/sites/alertingsites.h"
#include "design_system/icons/korvoicons.h"
#include "features/security/state/securitytexts.h"
#include "features/security/ui/securitymodals.h"
#include "features/security/ui/securityuitexts.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace texts = securityui;

namespace {

// Each key must be the same on the row and in setAction(), or a tap would not find its handler.
const QString kPhoneKey = u"security-phone"_s;
const QString kAddNumberKey = u"security-phone-add"_s;
const QString kChangeKey = u"security-phone-change"_s;

} // namespace

MobileNumberBodyModel::MobileNumberBodyModel(QObject *parent)
    : SecurityCardModel(SecurityCard::mobileNumber, parent)
{
}

std::optional<QString> MobileNumberBodyModel::siteName(const std::optional<QString> &slug, const QList<Site> &sites)
{
    if (!slug || slug->isEmpty())
        return std::nullopt;
    for (const Site &site : sites) {
        if (site.slug == *slug)
            return site.name;
    }
    // An unknown slug is returned as it is, so the source can still be named when the list has no
    // such site.
    return slug;
}

QString MobileNumberBodyModel::codesStartLabel(const QDateTime &activeFrom)
{
    const QDateTime local = activeFrom.toLocalTime();
    // Day and month are not padded, while hour and minute fill to two digits with zeros: 5 March,
    // 09:07 local time gives "5/3 at 09:07".
    return u"%1/%2 at %3:%4"_s.arg(local.date().day())
        .arg(local.date().month())
        .arg(local.time().hour(), 2, 10, QLatin1Char('0'))
        .arg(local.time().minute(), 2, 10, QLatin1Char('0'));
}

QString MobileNumberBodyModel::notificationsPath() const
{
    return container().read(singleAlertingSiteProvider) ? texts::contactMethodsPath : texts::notificationsPath;
}

std::optional<QDateTime> MobileNumberBodyModel::rowsChangeAt() const
{
    // Gives a time only while the number is cooling off, since that is when the rows change by the
    // clock alone: at activeFrom the "usable soon" state ends.
    const SecurityOverview *overview = overviewState().valueOrNull();
    if (!overview || !overview->phone || !overview->phone->isCoolingOffAt(now()))
        return std::nullopt;
    return overview->phone->activeFrom;
}

QList<SecurityRow> MobileNumberBodyModel::rowsFor(const SecurityOverview &overview)
{
    const bool inDemo = demo();
    QList<SecurityRow> rows;
    if (!overview.phone) {
        SecurityRow row;
        row.title = texts::noMobileNumber;
        if (inDemo) {
            row.subtitle = texts::noNumberDemo;
        } else if (!cardState().canSetUpAlerts) {
            row.subtitle = texts::noNumberNoAlerts;
        } else {
            row.key = kAddNumberKey;
            row.subtitle = texts::noNumberAdd;
            row.value = texts::add;
            row.kind = ds::KorvoRowKind::navigate;
            row.tappable = true;
            setAction(kAddNumberKey, [this](QPointer<QQuickItem>) { openNotifications(); });
        }
        // The demo and no-alerts rows set no key above, so they get this one, which has no action
        // registered.
        if (row.key.isEmpty())
            row.key = u"security-phone-none"_s;
        rows << row;
        return rows;
    }

    const PhoneFactor &phone = *overview.phone;
    const std::optional<QString> source = phoneSourceLine(phone, siteName(phone.sourceClient, cardState().sites));
    // Taken once, so the cooling-off test uses a single moment for the whole build of the rows.
    const QDateTime at = now();
    SecurityRow row;
    row.key = kPhoneKey;
    row.title = phone.masked;
    if (!phone.verified) {
        if (source) {
            row.subtitle = *source + u" "_s + texts::verifyToUse;
        } else {
            const QString setBy = phone.setBy.value_or(QString()).trimmed();
            // Reached when no source line exists. A missing or blank setBy falls back to the
            // general wording, so no sentence is left with an empty name.
            row.subtitle = (setBy.isEmpty() ? texts::addedByManager : texts::addedBy(setBy)) + u" "_s
                + texts::verifyToUse;
        }
        row.value = texts::verifyNow;
        row.attention = true;
        row.kind = inDemo ? ds::KorvoRowKind::readOnly : ds::KorvoRowKind::action;
        row.tappable = !inDemo;
        if (!inDemo) {
            // The masked number is copied into the handler because `phone` is only a reference
            // into the overview passed to this call, and the tap comes later.
            setAction(kPhoneKey, [this, masked = phone.masked](QPointer<QQuickItem> context) {
                start(verify(masked, std::move(context)));
            });
        }
    } else if (phone.isCoolingOffAt(at) && phone.activeFrom) {
        // activeFrom is optional; the condition above tests it as well, so the dereference is
        // valid. A verified number without it falls through to the plain verified row.
        row.subtitle = source.value_or(texts::verifiedPlain) + texts::codesStart(codesStartLabel(*phone.activeFrom));
        row.value = texts::usableSoon;
    } else {
        row.subtitle = source ? *source + u" "_s + texts::textedCodesGoHere : texts::textedCodesGoHere;
        row.leadingIcon = int(ds::Icon::Smartphone);
        row.value = texts::verified;
    }
    rows << row;

    // The change row needs the same two conditions as the add row: alerts can be set up and this
    // is not the demo.
    if (cardState().canSetUpAlerts && !inDemo) {
        SecurityRow change;
        change.key = kChangeKey;
        change.title = texts::changeNumber;
        change.subtitle = texts::changeNumberSubtitle;
        change.kind = ds::KorvoRowKind::navigate;
        change.tappable = true;
        change.dividerBefore = true;
        rows << change;
        setAction(kChangeKey, [this](QPointer<QQuickItem>) { openNotifications(); });
    }
    return rows;
}

void MobileNumberBodyModel::openNotifications()
{
    Q_EMIT navigateRequested(notificationsPath());
}

QCoro::Task<> MobileNumberBodyModel::verify(QString masked, QPointer<QQuickItem> context)
{
    // Held in a local so the modals object stays alive until the sheet closes. The sheet's result
    // is not used here.
    const std::shared_ptr<const SecurityModals> shown = modals();
    auto sheet = shown->phoneVerify(context, std::move(masked));
    co_await sheet;
}

} // namespace korvo

#include "moc_mobilenumbermodel.cpp"

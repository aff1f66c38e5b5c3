/*
 * Builds the row list of one security card from the overview's load state and runs the flows
 * behind its taps. Each rebuild passes through rowsForState, which reads the demo flag and the
 * card state from the base class and registers an action under the key of a row it makes tappable.
 * A tap comes back through that key and starts a coroutine, openPasskey or add. Both work on
 * copies taken when the rows were built, since the state can be replaced while a modal is open.
 */
#include "features/security/ui/passkeysbodymodel.h"

#include "design_system/icons/korvoicons.h"
#include "domain/session/actinggate.h"
#include "features/security/state/securityoverview.h"
#include "features/security/state/securitytexts.h"
#include "features/security/ui/securitymodals.h"
#include "features/security/ui/securityuitexts.h"
#include "features/stepup/state/stepuptexts.h"

#include <QUrl>
#include <QVariant>

using namespace Qt::StringLiterals;

namespace korvo {

namespace texts = securityui;

namespace {

const QString kDemoKey = u"passkeys-demo"_s;
const QString kEmptyKey = u"passkeys-empty"_s;
const QString kAddKey = u"passkeys-add"_s;

// The id "abc" gives "passkey-abc". The fixed keys above have an "s" where this prefix has its
// hyphen, so no id can produce one of them.
QString passkeyKey(const QString &id)
{
    return u"passkey-"_s + id;
}

} // namespace

PasskeysBodyModel::PasskeysBodyModel(QObject *parent)
    : SecurityCardModel(SecurityCard::passkeys, parent)
{
}

QUrl PasskeysBodyModel::passkeySheetUrl()
{
    return QUrl(u"qrc:/qt/qml/Korvo/Security/PasskeySheet.qml"_s);
}

QUrl PasskeysBodyModel::addPasskeyUrl()
{
    return QUrl(u"qrc:/qt/qml/Korvo/Security/AddPasskeyBody.qml"_s);
}

QString PasskeysBodyModel::loadingLabel() const
{
    return passkeysLoadingLabel();
}

// The base class requires this override, but rowsForState below replaces the base rule that would
// call it. Wrapping the value as loaded data keeps a single place that builds rows.
QList<SecurityRow> PasskeysBodyModel::rowsFor(const SecurityOverview &overview)
{
    return rowsForState(AsyncValue<SecurityOverview>::data(overview));
}

// Replaces the base rule so that the demo notice stands first in each load state. Outside the
// demo, two passkeys on a device with passkeyAvailable give three rows: both passkeys and the add
// row. In the demo an empty list gives two: the notice and the empty row.
QList<SecurityRow> PasskeysBodyModel::rowsForState(const AsyncValue<SecurityOverview> &state)
{
    QList<SecurityRow> rows;
    const bool inDemo = demo();
    if (inDemo) {
        SecurityRow notice;
        notice.key = kDemoKey;
        notice.title = texts::demoNotice;
        rows << notice;
    }

    const SecurityOverview *overview = state.valueOrNull();
    if (overview) {
        const QDateTime at = now();
        for (const PasskeySummary &passkey : overview->passkeys) {
            SecurityRow row;
            row.key = passkeyKey(passkey.id);
            row.title = passkey.name.isEmpty() ? texts::passkeyFallbackName : passkey.name;
            row.subtitle = passkeyRowSubtitle(passkey, at);
            row.kind = inDemo ? ds::KorvoRowKind::readOnly : ds::KorvoRowKind::navigate;
            row.tappable = !inDemo;
            rows << row;
            if (!inDemo) {
                // The passkey is captured by value because the overview it comes from belongs to
                // state that the next refresh may replace.
                setAction(row.key, [this, passkey](QPointer<QQuickItem> context) {
                    start(openPasskey(passkey, std::move(context)));
                });
            }
        }
    }

    // The error and busy rows appear only when no overview is held, so a value that is still there
    // wins over an error.
    if (!overview && state.hasError()) {
        rows << errorRow(state.error());
    } else if (!overview) {
        rows << spinnerRow(loadingLabel());
    } else if (overview->passkeys.isEmpty()) {
        SecurityRow empty;
        empty.key = kEmptyKey;
        empty.title = texts::noPasskeys;
        empty.subtitle = inDemo ? texts::noPasskeysDemoSubtitle : texts::noPasskeysSubtitle;
        empty.attention = !inDemo;
        rows << empty;
    }

    // Needs a loaded overview because add chooses its flow by whether the passkey list is empty.
    if (overview && !inDemo && cardState().passkeyAvailable) {
        SecurityRow addRow;
        addRow.key = kAddKey;
        addRow.title = texts::addPasskeyRow;
        addRow.kind = ds::KorvoRowKind::action;
        addRow.leadingIcon = int(ds::Icon::Plus);
        addRow.tappable = true;
        rows << addRow;
        // Copies the overview into the action, as the pointer is only good for this build.
        setAction(kAddKey, [this, held = *overview](QPointer<QQuickItem> context) {
            start(add(held, std::move(context)));
        });
    }

    separateRows(rows);
    return rows;
}

// The parameters are taken by value so they live in the coroutine frame across each suspension.
QCoro::Task<> PasskeysBodyModel::add(SecurityOverview overview, QPointer<QQuickItem> context)
{
    // The model can be destroyed while a request or sheet is pending. This pointer then turns
    // null, and it is tested before the model is used again.
    QPointer<PasskeysBodyModel> self(this);
    const std::shared_ptr<const SecurityModals> shown = modals();
    if (overview.passkeys.isEmpty()) {
        auto flow = shown->enrollment(context, false);
        co_await flow;
        co_return;
    }

    QString challengeId;
    std::exception_ptr failure;
    try {
        requireActionsAllowed(container());
        auto request = notifier().securityChallenge();
        StepUpChallenge challenge = co_await request;
        if (!self)
            co_return;
        auto sheet = shown->stepUp(context, std::move(challenge), texts::verifyBeforeAdding);
        const std::optional<StepUpResult> result = co_await sheet;
        // A closed step-up sheet ends the flow silently, without the snack bar.
        if (!result || !self)
            co_return;
        challengeId = result->challengeId;
    } catch (...) {
        // Anything thrown by the gate, the request or the sheet meets here, so one place below
        // reports it.
        failure = std::current_exception();
    }
    if (failure) {
        if (self)
            shown->snackBar(context, stepUpErrorText(failure).value_or(texts::couldNotVerify));
        co_return;
    }

    // Nothing from here on touches the model, so the add sheet can outlast it.
    auto body = shown->sheet(context, addPasskeyUrl(), {{u"challengeId"_s, challengeId}});
    co_await body;
}

QCoro::Task<> PasskeysBodyModel::openPasskey(PasskeySummary passkey, QPointer<QQuickItem> context)
{
    const std::shared_ptr<const SecurityModals> shown = modals();
    auto sheet = shown->sheet(context, passkeySheetUrl(), {{u"passkey"_s, QVariant::fromValue(PasskeyValue{passkey})}});
    co_await sheet;
}

} // namespace korvo

#include "moc_passkeysbodymodel.cpp"

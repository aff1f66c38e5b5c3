/*
 * Runs each contact-method sheet as a coroutine: the arguments are packed into a property map, the
 * QML file is shown, and the untyped value it closes with is checked and turned into a typed
 * result. A value of the wrong shape ends as none, just like a dismissed sheet, so callers have
 * one case to handle. The string keys are a contract with the QML files, which the compiler can't
 * check. The openers are then bundled into one value and offered through a provider.
 */
#include "features/notify/ui/notifysheets.h"

#include "data/notify/notifymodels.h"
#include "features/notify/ui/methodsheetmodels.h"
#include "ui/modal/modalhelpers.h"

#include <QQuickItem>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Shows the module's `file` through showAdaptiveModal; its value, or none.
QCoro::Task<std::optional<QVariant>> showSheet(QQuickItem *context, QString file, QVariantMap properties)
{
    return modal::showSheetFile(context, QUrl(u"qrc:/qt/qml/Korvo/Notify/"_s + file), std::move(properties));
}

// An optional that holds something can still hold an invalid or null variant; both count as no
// answer.
bool usable(const std::optional<QVariant> &result) { return result && result->isValid() && !result->isNull(); }

} // namespace

QCoro::Task<std::optional<bool>> showVerifyCodeSheet(QQuickItem *context, QString channel, QString siteSlug,
                                                     std::optional<QDateTime> cooldownEndsAt, QString destination,
                                                     bool justAdded, QString methodId, QString siteName,
                                                     VerifyStart start)
{
    QVariantMap properties{
        {u"siteSlug"_s, siteSlug},       {u"methodId"_s, methodId},       {u"siteName"_s, siteName},
        {u"channel"_s, channel},         {u"destination"_s, destination}, {u"justAdded"_s, justAdded},
        {u"start"_s, static_cast<int>(start)},
    };
    // Without a valid end the key is left out, rather than set to an invalid date.
    if (cooldownEndsAt && cooldownEndsAt->isValid())
        properties.insert(u"cooldownEndsAt"_s, *cooldownEndsAt);
    const std::optional<QVariant> result = co_await showSheet(context, u"VerifyCodeSheet.qml"_s, properties);
    // The exact type is required because toBool() takes others too: the number 2 or the string "x"
    // would read as true.
    if (!usable(result) || result->metaType() != QMetaType::fromType<bool>())
        co_return std::nullopt;
    co_return result->toBool();
}

QCoro::Task<std::optional<NotifyMethodDraft>> showAddMethodSheet(QQuickItem *context, NotifyChannel channel,
                                                                 NotifySelf self, QString siteName)
{
    const QVariantMap properties{{u"spec"_s, QVariant::fromValue(AddMethodSpec{addMethodForm(self, channel, siteName)})}};
    const std::optional<QVariant> result = co_await showSheet(context, u"AddMethodSheet.qml"_s, properties);
    if (!usable(result))
        co_return std::nullopt;
    // A value that is no map converts to an empty one, so both strings come out empty and the
    // check below ends it as none.
    const QVariantMap map = result->toMap();
    const QString label = map.value(u"label"_s).toString();
    const QString value = map.value(u"value"_s).toString();
    if (label.isEmpty() || value.isEmpty())
        co_return std::nullopt;
    co_return NotifyMethodDraft{label, value};
}

QCoro::Task<std::optional<QString>> showRenameMethodSheet(QQuickItem *context, QString currentLabel, QString display)
{
    const QVariantMap properties{{u"currentLabel"_s, currentLabel}, {u"display"_s, display}};
    const std::optional<QVariant> result = co_await showSheet(context, u"RenameMethodSheet.qml"_s, properties);
    // toString() would turn the number 5 into "5", so only a real string passes as a name.
    if (!usable(result) || result->metaType() != QMetaType::fromType<QString>())
        co_return std::nullopt;
    co_return result->toString();
}

QCoro::Task<std::optional<QList<int>>> showFiresSheet(QQuickItem *context, QList<int> currentMinutes, QString label)
{
    const QVariantMap properties{{u"currentMinutes"_s, QVariant::fromValue(currentMinutes)}, {u"label"_s, label}};
    const std::optional<QVariant> result = co_await showSheet(context, u"FiresSheet.qml"_s, properties);
    if (!usable(result) || !result->canConvert<QVariantList>())
        co_return std::nullopt;
    // An empty list from the sheet is an answer of its own and is returned as such, not as none.
    QList<int> minutes;
    for (const QVariant &m : result->toList()) {
        bool ok = false;
        const int value = m.toInt(&ok);
        // One bad entry rejects the whole answer: 5 and "15" give 5 and 15, but 5 and "x" give
        // none instead of a list that lost an entry.
        if (!ok)
            co_return std::nullopt;
        minutes.append(value);
    }
    co_return minutes;
}

QCoro::Task<std::optional<MethodSheetAction>> showMethodSheet(QQuickItem *context, NotifyMethod method,
                                                              NotifySelf self, QString siteName)
{
    const QVariantMap properties{
        {u"spec"_s, QVariant::fromValue(MethodSheetSpec{methodSheetContent(self, method, siteName)})}};
    const std::optional<QVariant> result = co_await showSheet(context, u"MethodSheet.qml"_s, properties);
    bool ok = false;
    // Without a usable value ok stays false, so the -1 never reaches the cast.
    const int action = usable(result) ? result->toInt(&ok) : -1;
    // Keeps the cast within the span from setTiming to remove; an action added to the enum outside
    // that span would come back as none.
    if (!ok || action < static_cast<int>(MethodSheetAction::setTiming) || action > static_cast<int>(MethodSheetAction::remove))
        co_return std::nullopt;
    co_return static_cast<MethodSheetAction>(action);
}

std::shared_ptr<const NotifySheets> appNotifySheets()
{
    // Each member has to be set, since calling an empty std::function throws.
    auto sheets = std::make_shared<NotifySheets>();
    sheets->verifyCode = showVerifyCodeSheet;
    sheets->addMethod = showAddMethodSheet;
    sheets->renameMethod = showRenameMethodSheet;
    sheets->fires = showFiresSheet;
    sheets->method = showMethodSheet;
    return sheets;
}

const Provider<std::shared_ptr<const NotifySheets>> notifySheetsProvider(
    u"notifySheetsProvider"_s, [](Ref &) { return appNotifySheets(); }, KeepAlive);

} // namespace korvo

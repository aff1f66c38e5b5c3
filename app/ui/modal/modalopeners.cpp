/*
 * Opens the modal routes: adaptive sheet or dialog, plain dialog, general dialog, confirm, time
 * picker and date picker. Each opener fills a ModalHost::Request with the route's kind, its frame
 * file, the content component and the content's properties, then passes it to ModalHost::open().
 * Confirm and the pickers bring their own content through openOwnDialog(). The pickers also create
 * a model, hand it to the content as a property, close the route with the model's choice and leave
 * the model to the frame.
 */
#include "modalopeners.h"

#include "korvocalendarmodel.h"
#include "korvotimepickermodel.h"
#include "modalhost.h"
#include "modallog.h"

#include "ui/viewmodel/containerscope.h"
#include "design_system/theme/korvoformfactor.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

using namespace Qt::StringLiterals;

namespace korvo::modal {

namespace {

QUrl moduleFile(const QString &name) { return QUrl(u"qrc:/qt/qml/Korvo/Modal/"_s + name); }

using Kind = KorvoModalRoute::Kind;

// Leaves `transition` unset; only openKorvoGeneralDialog() fills it in afterwards.
ModalHost::Request request(Kind kind, const QString &frame, QQmlComponent *content, const QVariantMap &properties)
{
    ModalHost::Request r;
    r.kind = kind;
    r.frame = moduleFile(frame);
    r.content = content;
    r.properties = properties;
    return r;
}

// One of the module's own contents, opened in a plain dialog route.
KorvoModalRoute *openOwnDialog(QQuickItem *context, const QString &file, const QVariantMap &properties,
                               const std::function<void(KorvoModalRoute *)> &prepare)
{
    // With a null context or one without a QML engine the component stays null, and open() is
    // still called, so the caller gets its route from the same place in both cases.
    QQmlEngine *engine = context ? qmlEngine(context) : nullptr;
    std::unique_ptr<QQmlComponent> component;
    if (engine)
        component = std::make_unique<QQmlComponent>(engine, moduleFile(file));
    // The component is destroyed when this function returns, so open() has to be finished with it
    // by then.
    return ModalHost::open(context, request(Kind::Dialog, u"KorvoDialogRoute.qml"_s, component.get(), properties),
                           prepare);
}

// Hands `model` to the frame, so it lives exactly as long as the content.
void keepWithFrame(QObject *model, KorvoModalRoute *route)
{
    // The model is created without a parent, so one of these branches must take care of it.
    // `route` is dereferenced and must not be null.
    if (route->frame())
        model->setParent(route->frame());
    else
        model->deleteLater();
}

} // namespace

KorvoModalRoute *openAdaptiveModal(QQuickItem *context, QQmlComponent *builder, const QVariantMap &properties)
{
    // Without a context or a window the width counts as 0. The form factor is read once, at
    // opening, so resizing the window later does not turn a sheet into a dialog or back.
    const QQuickWindow *window = context ? context->window() : nullptr;
    const double width = window ? window->width() : 0;
    if (ds::formFactorFor(width) == ds::KorvoFormFactor::compact)
        return ModalHost::open(context, request(Kind::BottomSheet, u"KorvoSheetRoute.qml"_s, builder, properties));
    return ModalHost::open(context,
                           request(Kind::Dialog, u"KorvoAdaptiveDialogRoute.qml"_s, builder, properties));
}

KorvoModalRoute *openKorvoDialog(QQuickItem *context, QQmlComponent *builder, const QVariantMap &properties)
{
    return ModalHost::open(context, request(Kind::Dialog, u"KorvoDialogRoute.qml"_s, builder, properties));
}

KorvoModalRoute *openKorvoGeneralDialog(QQuickItem *context, QQmlComponent *pageBuilder,
                                        QQmlComponent *transitionBuilder, const QVariantMap &properties)
{
    ModalHost::Request r = request(Kind::GeneralDialog, u"KorvoGeneralDialogRoute.qml"_s, pageBuilder, properties);
    r.transition = transitionBuilder;
    return ModalHost::open(context, r);
}

KorvoModalRoute *openKorvoConfirm(QQuickItem *context, const KorvoConfirmSpec &spec)
{
    const QVariantMap properties{{u"title"_s, spec.title},
                                 {u"message"_s, spec.message},
                                 {u"confirmLabel"_s, spec.confirmLabel}};
    // The dismiss value is set in the prepare step because the returned route may already be
    // finished, which would be too late to change its result.
    return openOwnDialog(context, u"KorvoConfirmDialog.qml"_s, properties,
                         [](KorvoModalRoute *route) { route->setDismissValue(false); });
}

KorvoModalRoute *openKorvoTimePicker(QQuickItem *context, const QString &helpText, QTime initialTime)
{
    auto *model = new KorvoTimePickerModel(initialTime);
    const QVariantMap properties{{u"picker"_s, QVariant::fromValue(model)}, {u"helpText"_s, helpText}};
    KorvoModalRoute *route = openOwnDialog(context, u"KorvoTimePicker.qml"_s, properties, {});
    // The route is the connection's context object, so a choice made after the route has been
    // destroyed calls nothing.
    QObject::connect(model, &KorvoTimePickerModel::chosen, route,
                     [route](QTime time) { route->close(QVariant::fromValue(time)); });
    keepWithFrame(model, route);
    return route;
}

KorvoModalRoute *openKorvoDatePicker(QQuickItem *context, const QDateTime &firstDate, const QString &helpText,
                                     const QDateTime &initialDate, const QDateTime &lastDate)
{
    const QQmlEngine *engine = context ? qmlEngine(context) : nullptr;
    // An item created from C++ may have no engine of its own, so the window's content item is
    // asked next. This engine is used only to find the clock.
    if (!engine && context && context->window() && context->window()->contentItem())
        engine = qmlEngine(context->window()->contentItem());
    // The day is taken in local time, since the UTC date can differ from it: 23:30 UTC is already
    // 01:30 of the next day at UTC+2.
    const QDate today = timeServicesOf(engine).clock->nowUtc().toLocalTime().date();
    // The model takes first, last, initial, while this function receives first, initial, last. All
    // are QDate here, so the compiler would not notice a swap.
    auto *calendar = new KorvoCalendarModel(reduceToDate(firstDate), reduceToDate(lastDate),
                                            reduceToDate(initialDate), today);
    const QVariantMap properties{{u"calendar"_s, QVariant::fromValue(calendar)}, {u"helpText"_s, helpText}};
    KorvoModalRoute *route = openOwnDialog(context, u"KorvoDatePicker.qml"_s, properties, {});
    QObject::connect(calendar, &KorvoCalendarModel::chosen, route,
                     [route](QDate date) { route->close(QVariant::fromValue(date)); });
    keepWithFrame(calendar, route);
    return route;
}

} // namespace korvo::modal

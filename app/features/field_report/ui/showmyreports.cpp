/*
 * Opens the report list through one helper shared by a coroutine that waits for the modal to close
 * and a QML call that returns its route at once.
 */
#include "features/field_report/ui/showmyreports.h"

#include "modalhelpers.h"
#include "modalopeners.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

#include <memory>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

modal::KorvoModalRoute *openMyReports(QQuickItem *context)
{
    QQmlEngine *engine = context ? qmlEngine(context) : nullptr;
    std::unique_ptr<QQmlComponent> component;
    // The component dies when this function returns, so it serves only the call below; without an
    // engine that call gets null.
    if (engine)
        component = std::make_unique<QQmlComponent>(engine, QUrl(u"qrc:/qt/qml/Korvo/FieldReport/MyReportsContent.qml"_s));
    return modal::openAdaptiveModal(context, component.get());
}

} // namespace

QCoro::Task<> showMyReports(QQuickItem *context)
{
    QPointer<modal::KorvoModalRoute> route = openMyReports(context);
    (void)co_await modal::awaitModalRoute(route);
}

namespace fieldreportui {

modal::KorvoModalRoute *MyReports::show(QQuickItem *context)
{
    return openMyReports(context);
}

} // namespace fieldreportui

} // namespace korvo

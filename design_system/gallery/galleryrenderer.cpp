/*
 * Turns one gallery element into a QImage by one of two paths. An element with a paint function is
 * drawn by QPainter onto a filled image; otherwise its QML text is loaded in a fresh engine, shown
 * in a window and grabbed. A failure travels as a null image, with a message written through fail
 * when the caller passed a string for it.
 */
#include "galleryrenderer.h"

#include <QCoreApplication>

#include "design_system/theme/fernlo.h"

#include <QEventLoop>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

using namespace Qt::StringLiterals;

namespace korvo::ds {

namespace {

void fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
}

// Waits in a local event loop until loading ends, so the caller can create the object straight
// after a true return. On false the component's errors are already in error.
bool loadComponent(QQmlComponent &component, QString *error)
{
    if (component.isLoading()) {
        QEventLoop loop;
        QObject::connect(&component, &QQmlComponent::statusChanged, &loop, &QEventLoop::quit);
        // Any status change quits the loop, so the loading state is tested again each time before
        // going on.
        while (component.isLoading())
            loop.exec();
    }
    if (component.isError()) {
        fail(error, component.errorString());
        return false;
    }
    return true;
}

QImage paintElement(const GalleryElement &element, AppearanceMode appearance, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(flColors(fernloTheme(appearance).get()).background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    element.paint(painter, QSizeF(size), appearance);
    return image;
}

QImage renderQml(const GalleryElement &element, AppearanceMode appearance, QSize size, QString *error)
{
    QQmlEngine engine;
    engine.addImportPath(u"qrc:/qt/qml"_s); // Qt 6.4 does not search it by itself

    // Import the module once so its singleton exists, then set the appearance
    // before the element binds to it.
    QQmlComponent probe(&engine);
    probe.setData("import QtQml\nimport Korvo.DesignSystem\nQtObject {}\n", QUrl(u"qrc:/gallery/probe.qml"_s));
    std::unique_ptr<QObject> probeObject(loadComponent(probe, error) ? probe.create() : nullptr);
    Fernlo *fernlo = probeObject ? Fernlo::of(probeObject.get()) : nullptr;
    if (!fernlo) {
        // A load error has already been written, so the general message fills in only when the
        // string is still empty. This relies on the caller passing a string that starts empty.
        if (error && error->isEmpty())
            fail(error, u"the Korvo.DesignSystem module has no Fernlo singleton"_s);
        return {};
    }
    fernlo->setAppearance(appearance);

    QQmlComponent component(&engine);
    component.setData(element.qmlSource.toUtf8(), QUrl(u"qrc:/gallery/"_s + element.name + u".qml"_s));
    if (!loadComponent(component, error))
        return {};

    QQuickWindow window;
    window.setColor(fernlo->colors().background);
    std::unique_ptr<QObject> root(component.createWithInitialProperties(element.initialProperties,
                                                                        engine.rootContext()));
    auto *item = qobject_cast<QQuickItem *>(root.get());
    if (!item) {
        // A null root means creation itself failed, and the component holds the reasons; otherwise
        // the object exists but has the wrong type.
        fail(error, root ? u"the element's root is not an Item"_s : component.errorString());
        return {};
    }
    // This sets the visual parent only; root still owns the item. The content item does not size
    // its children, so the item gets its size by hand.
    item->setParentItem(window.contentItem());
    item->setSize(QSizeF(size));
    window.resize(size);
    window.show();
    // Focused elements show their focus only in an active window.
    window.requestActivate();
    // Let queued work run first (popups opened on show, deferred layouts).
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QImage image = window.grabWindow();
    window.hide();
    root.reset(); // the item goes before the window that shows it
    if (image.isNull())
        fail(error, u"grabbing the window gave no image"_s);
    return image;
}

} // namespace

QImage renderGalleryElement(const GalleryElement &element, AppearanceMode appearance, QSize size, QString *error)
{
    // True when either side is zero or less, so 0 x 600 stops here before an image or window is
    // made.
    if (size.isEmpty()) {
        fail(error, u"the size is empty"_s);
        return {};
    }
    // A set paint function wins, and qmlSource is then ignored.
    if (element.paint)
        return paintElement(element, appearance, size);
    return renderQml(element, appearance, size, error);
}

} // namespace korvo::ds

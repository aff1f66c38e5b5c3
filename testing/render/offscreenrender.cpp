/*
 * Turns QML, from a URL or from source text, into an image by showing it in a window and grabbing
 * that. The public functions set up the import path and the component, then hand over to render(),
 * which loads, creates, sizes, shows and grabs in that order. The PNG variants pass the resulting
 * image to save(), so a failed render reaches them as a null image.
 */
#include <QCoreApplication>
#include "render/offscreenrender.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

using namespace Qt::StringLiterals;

namespace korvo::testing {

namespace {

Q_LOGGING_CATEGORY(lcRender, "korvo.testing.render")

// Qt 6.4 does not search qrc:/qt/qml by itself (6.5 does).
void ensureImportPath(QQmlEngine &engine)
{
    const QString path = u"qrc:/qt/qml"_s;
    if (!engine.importPathList().contains(path))
        engine.addImportPath(path);
}

// Blocks in a local event loop while the component loads. The status is tested again after each
// quit, since one status change need not mean that loading has ended.
bool waitUntilLoaded(QQmlComponent &component)
{
    if (component.isLoading()) {
        QEventLoop loop;
        QObject::connect(&component, &QQmlComponent::statusChanged, &loop, &QEventLoop::quit);
        while (component.isLoading())
            loop.exec();
    }
    if (component.isError()) {
        qCWarning(lcRender) << "cannot load QML:" << component.errors();
        return false;
    }
    return true;
}

QImage render(QQmlEngine &engine, QQmlComponent &component, QSize size, const QVariantMap &initialProperties)
{
    if (!waitUntilLoaded(component))
        return {};

    std::unique_ptr<QQuickWindow> ownWindow;
    std::unique_ptr<QObject> root(component.createWithInitialProperties(initialProperties, engine.rootContext()));
    if (!root) {
        qCWarning(lcRender) << "cannot create QML root:" << component.errors();
        return {};
    }

    QQuickWindow *window = qobject_cast<QQuickWindow *>(root.get());
    // A Window root is used as it is; an Item needs a window made for it.
    if (!window) {
        auto *item = qobject_cast<QQuickItem *>(root.get());
        if (!item) {
            qCWarning(lcRender) << "QML root is neither an Item nor a Window:" << root->metaObject()->className();
            return {};
        }
        ownWindow = std::make_unique<QQuickWindow>();
        window = ownWindow.get();
        // This sets the visual parent only; root still owns the item and deletes it.
        item->setParentItem(window->contentItem());
        item->setSize(size);
    }
    window->resize(size);
    // The passes below handle events for up to 20 ms each, about 100 ms in all, so work that takes
    // longer may be missing from the picture.
    window->show();
    // Let queued work run first (deferred layouts, items made on the next turn).
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const QImage image = window->grabWindow();
    window->hide();

    root.reset(); // the item goes before the window that shows it
    if (image.isNull())
        qCWarning(lcRender) << "grabbing the window gave no image";
    return image;
}

bool save(const QImage &image, const QString &pngPath)
{
    // No message here, because render() has already logged why there is no image.
    if (image.isNull())
        return false;
    const QFileInfo info(pngPath);
    if (!QDir().mkpath(info.absolutePath()) || !image.save(pngPath, "PNG")) {
        qCWarning(lcRender) << "cannot write" << pngPath;
        return false;
    }
    return true;
}

} // namespace

QImage renderItemToImage(QQmlEngine &engine, const QUrl &qml, QSize size, const QVariantMap &initialProperties)
{
    ensureImportPath(engine);
    QQmlComponent component(&engine, qml);
    return render(engine, component, size, initialProperties);
}

QImage renderItemToImage(QQmlEngine &engine, const QString &qmlSource, QSize size, const QVariantMap &initialProperties)
{
    ensureImportPath(engine);
    QQmlComponent component(&engine);
    // The text has no file of its own, so this URL serves as its base: relative imports resolve
    // against it and errors name it.
    component.setData(qmlSource.toUtf8(), QUrl(u"qrc:/korvo/testing/inline.qml"_s));
    return render(engine, component, size, initialProperties);
}

bool renderQmlToPng(QQmlEngine &engine, const QUrl &qml, QSize size, const QString &pngPath,
                    const QVariantMap &initialProperties)
{
    return save(renderItemToImage(engine, qml, size, initialProperties), pngPath);
}

bool renderQmlToPng(QQmlEngine &engine, const QString &qmlSource, QSize size, const QString &pngPath,
                    const QVariantMap &initialProperties)
{
    return save(renderItemToImage(engine, qmlSource, size, initialProperties), pngPath);
}

} // namespace korvo::testing

#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QVariantMap>

class QQmlEngine;

namespace korvo::testing {

// Renders a QML component or screen into a picture under the offscreen
// platform, so look-and-feel tests and screenshots need no display. The root
// object is created with the initial properties (required ones included); an
// Item root is sized to `size` inside a fresh QQuickWindow, a Window root is
// resized to it. The engine gets the "qrc:/qt/qml" import path if it lacks it.
// On a QML error the errors are logged and the result is a null image / false.

[[nodiscard]] QImage renderItemToImage(QQmlEngine &engine, const QUrl &qml, QSize size,
                                       const QVariantMap &initialProperties = {});
// `qmlSource` is QML text, e.g. "import QtQuick\nRectangle { color: \"red\" }".
[[nodiscard]] QImage renderItemToImage(QQmlEngine &engine, const QString &qmlSource, QSize size,
                                       const QVariantMap &initialProperties = {});

// As above, then writes a PNG (creating its folder); false if either step fails.
bool renderQmlToPng(QQmlEngine &engine, const QUrl &qml, QSize size, const QString &pngPath,
                    const QVariantMap &initialProperties = {});
bool renderQmlToPng(QQmlEngine &engine, const QString &qmlSource, QSize size, const QString &pngPath,
                    const QVariantMap &initialProperties = {});

} // namespace korvo::testing

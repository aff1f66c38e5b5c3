/*
 * Sets up a QML engine and a window for component tests, and turns QML text into items shown in
 * that window, which m_roots owns until teardown.
 */
#include "qmlfixture.h"

#include <gtest/gtest.h>

#include <QtQml/qqmlextensionplugin.h>

// A static plugin is linked in only when a source names it, and the macro has to stand outside any
// namespace.
Q_IMPORT_QML_PLUGIN(Korvo_DesignSystemPlugin)

using namespace Qt::StringLiterals;

namespace korvo::ds::test {

QmlFixture::QmlFixture()
{
    engine.addImportPath(u"qrc:/qt/qml"_s); // Qt 6.4 does not search it by itself
    motion = new KorvoMotionSettings(nullptr);
    KorvoMotionSettings::install(&engine, motion);
    window.resize(400, 300);
}

QmlFixture::~QmlFixture()
{
    // Items go before the window that shows them.
    m_roots.clear();
}

QQuickItem *QmlFixture::create(const QString &qml, const QVariantMap &properties)
{
    QQmlComponent component(&engine);
    component.setData(qml.toUtf8(), QUrl(u"qrc:/test/item.qml"_s));
    EXPECT_FALSE(component.isError()) << component.errorString().toStdString();
    QObject *object = component.createWithInitialProperties(properties, engine.rootContext());
    EXPECT_NE(object, nullptr) << component.errorString().toStdString();
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item) {
        delete object;
        return nullptr;
    }
    // This sets the visual parent only; ownership goes to m_roots.
    item->setParentItem(window.contentItem());
    m_roots.emplace_back(object);
    return item;
}

} // namespace korvo::ds::test

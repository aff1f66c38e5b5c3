// Runs the design system's Qt Quick tests (tst_*.qml) with the module's
// import path and the bundled fonts, so text measures with the real faces.
#include "design_system/fonts/korvofonts.h"

#include <QObject>
#include <QQmlEngine>
#include <QtQuickTest>


using namespace Qt::StringLiterals;

class Setup : public QObject
{
    Q_OBJECT
public Q_SLOTS:
    void applicationAvailable() { korvo::ds::registerDesignSystemFonts(); }
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(u"qrc:/qt/qml"_s); // Qt 6.4 does not search it by itself
    }
};

QUICK_TEST_MAIN_WITH_SETUP(korvo_design_system, Setup)

#include "main.moc"

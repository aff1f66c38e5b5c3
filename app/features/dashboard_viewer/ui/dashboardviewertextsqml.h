/*
 * Hands four of the viewer's texts to QML as constant properties of a singleton, each a member
 * initialised from the C++ constant. The failedBody here is the connection text whatever the
 * error; choosing by error is left to failedBodyFor in C++.
 */
#pragma once
// The viewer's texts for its QML: DashboardViewerTexts.loading.

#include "features/dashboard_viewer/ui/dashboardviewertexts.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace korvo {

class DashboardViewerTexts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString loading MEMBER m_loading CONSTANT)
    Q_PROPERTY(QString failedTitle MEMBER m_failedTitle CONSTANT)
    Q_PROPERTY(QString failedBody MEMBER m_failedBody CONSTANT)
    Q_PROPERTY(QString tryAgain MEMBER m_tryAgain CONSTANT)
public:
    using QObject::QObject;

private:
    QString m_loading = dashboardviewertexts::loading;
    QString m_failedTitle = dashboardviewertexts::failedTitle;
    QString m_failedBody = dashboardviewertexts::failedBody;
    QString m_tryAgain = dashboardviewertexts::tryAgain;
};

} // namespace korvo

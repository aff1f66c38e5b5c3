#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace korvo {

// QML access to the router: the unsupported notice's text.
class PanelRouting : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit PanelRouting(QObject *parent = nullptr);
    Q_INVOKABLE [[nodiscard]] QString unsupportedText(const QString &type) const;
};

} // namespace korvo

#pragma once

#include "design_system/icons/korvoicons.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace korvo::ds {

// One destination of the rail and the bottom bar: its label, its icon and
// whether it carries the alert badge. Declared in QML as a plain object:
//   KorvoNavItem { label: "Alerts"; icon: Icon.Bell; showsBadge: true }
class KorvoNavItem : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY changed)
    Q_PROPERTY(int icon READ icon WRITE setIcon NOTIFY changed)
    Q_PROPERTY(bool showsBadge READ showsBadge WRITE setShowsBadge NOTIFY changed)
public:
    explicit KorvoNavItem(QObject *parent = nullptr);

    [[nodiscard]] QString label() const { return m_label; }
    void setLabel(const QString &label);
    [[nodiscard]] int icon() const { return m_icon; }
    void setIcon(int icon);
    [[nodiscard]] bool showsBadge() const { return m_showsBadge; }
    void setShowsBadge(bool shows);

Q_SIGNALS:
    void changed();

private:
    QString m_label;
    int m_icon = static_cast<int>(Icon::LayoutGrid);
    bool m_showsBadge = false;
};

} // namespace korvo::ds

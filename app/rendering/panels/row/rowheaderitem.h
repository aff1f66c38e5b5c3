#pragma once
// The row panel's root: the one accessibility node of a section header, a
// heading with an expanded state (which Qt Quick 6.4's Accessible attached
// property cannot set) named by its spoken label; nothing inside it is
// announced separately.

#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace korvo {

class RowHeaderItem : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString spokenLabel READ spokenLabel WRITE setSpokenLabel NOTIFY spokenLabelChanged)
    Q_PROPERTY(bool expanded READ expanded WRITE setExpanded NOTIFY expandedChanged)
public:
    explicit RowHeaderItem(QQuickItem *parent = nullptr);

    [[nodiscard]] QString spokenLabel() const { return m_spokenLabel; }
    void setSpokenLabel(const QString &label);
    [[nodiscard]] bool expanded() const { return m_expanded; }
    void setExpanded(bool expanded);

Q_SIGNALS:
    void spokenLabelChanged();
    void expandedChanged();

private:
    QString m_spokenLabel;
    bool m_expanded = true;
};

} // namespace korvo

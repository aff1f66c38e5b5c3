#pragma once
// TeamTabBar's layout for QML: each tab's label, shown count, key, spoken
// label and width or flex, from the bar's width, the current tab and the
// counts, measured in the fonts of the context item.

#include "features/team/ui/teamtabitem.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace korvo::teamui {

class TeamTabBarModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *context READ context WRITE setContext NOTIFY inputsChanged)
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY inputsChanged)
    Q_PROPERTY(int current READ current WRITE setCurrent NOTIFY inputsChanged)
    // One text per tab in TeamTab order; an empty text is no count.
    Q_PROPERTY(QStringList counts READ counts WRITE setCounts NOTIFY inputsChanged)
    // The theme's measures as one text: every write measures again.
    Q_PROPERTY(QString themeStamp READ themeStamp WRITE setThemeStamp NOTIFY inputsChanged)

    Q_PROPERTY(QList<korvo::teamui::TeamTabItem> tabs READ tabs NOTIFY changed)
    Q_PROPERTY(bool countsShown READ countsShown NOTIFY changed)
    Q_PROPERTY(bool labelsWrap READ labelsWrap NOTIFY changed)
    Q_PROPERTY(bool proportional READ proportional NOTIFY changed)
    Q_PROPERTY(double padding READ padding NOTIFY changed)
    Q_PROPERTY(double countGap READ countGap NOTIFY changed)

public:
    explicit TeamTabBarModel(QObject *parent = nullptr);

    [[nodiscard]] QQuickItem *context() const { return m_context; }
    void setContext(QQuickItem *context);
    [[nodiscard]] double width() const { return m_width; }
    void setWidth(double width);
    [[nodiscard]] int current() const { return m_current; }
    void setCurrent(int current);
    [[nodiscard]] QStringList counts() const { return m_counts; }
    void setCounts(const QStringList &counts);
    [[nodiscard]] QString themeStamp() const { return m_themeStamp; }
    void setThemeStamp(const QString &stamp);

    [[nodiscard]] QList<TeamTabItem> tabs() const { return m_items; }
    [[nodiscard]] const QList<TeamTabItem> &items() const { return m_items; }
    [[nodiscard]] bool countsShown() const { return m_countsShown; }
    [[nodiscard]] bool labelsWrap() const { return m_labelsWrap; }
    [[nodiscard]] bool proportional() const { return m_proportional; }
    [[nodiscard]] double padding() const { return m_padding; }
    [[nodiscard]] double countGap() const { return m_countGap; }

Q_SIGNALS:
    void inputsChanged();
    void changed();

private:
    void update();

    QPointer<QQuickItem> m_context;
    double m_width = 0;
    int m_current = 0;
    QStringList m_counts;
    QString m_themeStamp;
    QList<TeamTabItem> m_items;
    bool m_countsShown = false;
    bool m_labelsWrap = false;
    bool m_proportional = false;
    double m_padding = 0;
    double m_countGap = 0;
};

} // namespace korvo::teamui

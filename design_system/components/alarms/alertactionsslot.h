#pragma once

#include "design_system/components/alarms/alertcardlook.h"

#include <QList>
#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

class QVariantAnimation;

namespace korvo::ds {

// The place of an alert card's action buttons. When the last action goes,
// the buttons that were there stay as the leaving content and fade out over
// 200 ms (at once with animations disabled) before the place empties; new
// actions replace a leaving content at once. With fadeIn set (the row
// card's switch), new or changed actions also fade in over 200 ms.
class AlertActionsSlot : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QVariantList actions READ actionsList WRITE setActionsList NOTIFY actionsChanged)
    Q_PROPERTY(QVariantList shownActions READ shownActionsList NOTIFY shownChanged)
    Q_PROPERTY(bool shownAcknowledge READ shownAcknowledge NOTIFY shownChanged)
    Q_PROPERTY(QList<korvo::ds::AlertCardAction> shownQuiet READ shownQuiet NOTIFY shownChanged)
    Q_PROPERTY(bool leaving READ leaving NOTIFY shownChanged)
    Q_PROPERTY(bool occupied READ occupied NOTIFY shownChanged)
    Q_PROPERTY(double contentOpacity READ contentOpacity NOTIFY contentOpacityChanged)
    Q_PROPERTY(bool fadeIn READ fadeIn WRITE setFadeIn NOTIFY fadeInChanged)
public:
    explicit AlertActionsSlot(QObject *parent = nullptr);
    ~AlertActionsSlot() override;

    [[nodiscard]] QList<AlertCardAction> actions() const { return m_actions; }
    void setActions(const QList<AlertCardAction> &actions);
    [[nodiscard]] QVariantList actionsList() const { return alertActionsToVariant(m_actions); }
    void setActionsList(const QVariantList &actions) { setActions(alertActionsFromVariant(actions)); }
    [[nodiscard]] QVariantList shownActionsList() const { return alertActionsToVariant(shownActions()); }
    // The live actions, or the leaving ones while they fade.
    [[nodiscard]] QList<AlertCardAction> shownActions() const;
    // Whether the shown actions hold Acknowledge, and the others.
    [[nodiscard]] bool shownAcknowledge() const;
    [[nodiscard]] QList<AlertCardAction> shownQuiet() const;
    [[nodiscard]] bool leaving() const { return !m_leaving.isEmpty(); }
    // Whether the place takes space: it holds actions or leaving ones.
    [[nodiscard]] bool occupied() const { return !m_actions.isEmpty() || leaving(); }
    [[nodiscard]] double contentOpacity() const;
    [[nodiscard]] bool fadeIn() const { return m_fadeIn; }
    void setFadeIn(bool on);

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void actionsChanged();
    void shownChanged();
    void contentOpacityChanged();
    void fadeInChanged();

private:
    void stopLeaving();
    void stopEntering();
    [[nodiscard]] QVariantAnimation *makeFade(double from, double to);
    [[nodiscard]] int leaveDuration() const;

    QList<AlertCardAction> m_actions;
    QList<AlertCardAction> m_leaving;
    QVariantAnimation *m_fade = nullptr;
    QVariantAnimation *m_enter = nullptr;
    bool m_fadeIn = false;
    bool m_settled = false; // from the turn after creation: the first actions appear without a fade
    bool m_complete = false;
};

} // namespace korvo::ds

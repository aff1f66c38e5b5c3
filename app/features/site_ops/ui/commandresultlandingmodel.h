#pragma once
// The command result landing: when the overview is reached with a run id in
// its location, opens that run's sheet once, after the next frame, and on
// closing drops the query from the location if it still names that run. Only
// the landing of the chosen site opens it, and only while it is shown.

#include "ui/viewmodel/viewmodel.h"

#include <QCoroTask>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace korvo {

class CommandResultLandingModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString slug READ slug WRITE setSlug NOTIFY inputsChanged)
    // Empty: none.
    Q_PROPERTY(QString runId READ runId WRITE setRunId NOTIFY inputsChanged)
    // The landing's item: its window paces the opening, its context opens the sheet.
    Q_PROPERTY(QQuickItem *view READ view WRITE setView NOTIFY inputsChanged)
    // A RouterView (or any object with a "location" property and a go(location) method).
    Q_PROPERTY(QObject *router READ router WRITE setRouter NOTIFY inputsChanged)

public:
    explicit CommandResultLandingModel(QObject *parent = nullptr);

    [[nodiscard]] QString slug() const { return m_slug; }
    void setSlug(const QString &slug);
    [[nodiscard]] QString runId() const { return m_runId; }
    void setRunId(const QString &runId);
    [[nodiscard]] QQuickItem *view() const { return m_view; }
    void setView(QQuickItem *view);
    [[nodiscard]] QObject *router() const { return m_router; }
    void setRouter(QObject *router);

    [[nodiscard]] const std::optional<QString> &lastOpened() const { return m_lastOpened; }

Q_SIGNALS:
    void inputsChanged();

protected:
    void attached() override;

private:
    void maybeOpen();
    void afterNextFrame(std::function<void()> fn);
    void openIfShown(const QString &runId);
    QCoro::Task<> open(QString runId);

    QString m_slug;
    QString m_runId;
    QPointer<QQuickItem> m_view;
    QPointer<QObject> m_router;
    std::optional<QString> m_lastOpened;
};

} // namespace korvo

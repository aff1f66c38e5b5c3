#pragma once
// The developer log viewer: the in-app log newest first, with "Copy all" and
// a confirmed "Clear". It follows the log of logProvider (a replaced log is
// picked up) and rebuilds once per turn however many entries arrive in it.

#include "core/log/applog.h"
#include "features/admin/state/devlogs.h"
#include "ui/viewmodel/viewmodel.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace korvo {

// The rows of the viewer, newest first.
class DevLogRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
public:
    enum Role { HeaderRole = Qt::UserRole + 1, WarningRole, MessageRole };
    using QAbstractListModel::QAbstractListModel;

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    void setRows(QList<DevLogRow> rows);
    [[nodiscard]] const QList<DevLogRow> &rows() const { return m_rows; }

private:
    QList<DevLogRow> m_rows;
};

class DevLogsModel : public korvo::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    // An item of the page: the confirmation opens over its window.
    Q_PROPERTY(QQuickItem *view READ view WRITE setView NOTIFY viewChanged)
    Q_PROPERTY(korvo::DevLogRowsModel *rows READ rows CONSTANT)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(QString copyAllLabel READ copyAllLabel CONSTANT)
    Q_PROPERTY(QString clearLabel READ clearLabel CONSTANT)
    Q_PROPERTY(QString emptyText READ emptyText CONSTANT)

public:
    explicit DevLogsModel(QObject *parent = nullptr);
    ~DevLogsModel() override;

    [[nodiscard]] QQuickItem *view() const { return m_view; }
    void setView(QQuickItem *view);
    [[nodiscard]] DevLogRowsModel *rows() const { return m_rows; }
    [[nodiscard]] bool empty() const { return m_rows->rowCount() == 0; }
    [[nodiscard]] static QString copyAllLabel() { return devlogtexts::copyAll; }
    [[nodiscard]] static QString clearLabel() { return devlogtexts::clear; }
    [[nodiscard]] static QString emptyText() { return devlogtexts::empty; }

    // Puts the text forms of all entries, newest first, on the clipboard.
    Q_INVOKABLE void copyAll();
    // Asks "Clear logs?" and empties the log when confirmed while the page is shown.
    Q_INVOKABLE void clear();

    // The clear flow itself, for tests that await it.
    QCoro::Task<bool> clearFlow();
    // How the question is asked; the app's confirmation dialog unless replaced.
    using Confirm = std::function<QCoro::Task<bool>(QQuickItem *context)>;
    void setConfirm(Confirm confirm) { m_confirm = std::move(confirm); }

Q_SIGNALS:
    void viewChanged();
    void changed();

protected:
    void attached() override;
    void rebuild() override;

private:
    void follow(std::shared_ptr<AppLog> log);

    QPointer<QQuickItem> m_view;
    DevLogRowsModel *m_rows;
    std::shared_ptr<AppLog> m_log;
    QList<QMetaObject::Connection> m_logConnections;
    Confirm m_confirm;
};

} // namespace korvo

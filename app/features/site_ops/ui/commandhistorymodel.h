#pragma once
// The history sheet's view model: one command's past runs
// (commandHistoryStateProvider) as the shared status and one typed view
// titled with the command's label.

#include "features/site_ops/state/commandhistorystate.h"
#include "features/site_ops/ui/commandhistoryview.h"
#include "ui/viewmodel/screenviewmodel.h"

#include <QtQml/qqmlregistration.h>

namespace korvo {

class CommandHistoryModel : public korvo::ScreenViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString slug READ slug WRITE setSlug NOTIFY inputsChanged)
    Q_PROPERTY(QString commandId READ commandId WRITE setCommandId NOTIFY inputsChanged)
    Q_PROPERTY(QString commandLabel READ commandLabel WRITE setCommandLabel NOTIFY inputsChanged)
    Q_PROPERTY(korvo::CommandHistoryView state READ state NOTIFY changed)

public:
    explicit CommandHistoryModel(QObject *parent = nullptr);

    [[nodiscard]] QString slug() const { return m_slug; }
    void setSlug(const QString &slug);
    [[nodiscard]] QString commandId() const { return m_commandId; }
    void setCommandId(const QString &commandId);
    [[nodiscard]] QString commandLabel() const { return m_label; }
    void setCommandLabel(const QString &label);

    [[nodiscard]] CommandHistoryView state() const { return m_view; }

Q_SIGNALS:
    void inputsChanged();
    // The user moved to another site, or another identity took over: the
    // sheet closes.
    void closeRequested();

protected:
    void screenAttached() override;

private:
    QString m_slug;
    QString m_commandId;
    QString m_label;
    CommandHistoryView m_view;
    bool m_closeRequested = false;
};

} // namespace korvo

#pragma once
// The history sheet's view model: one command's past runs, each with its
// title, subtitle, dot and step rows, or the loading or failure sentence.

#include "features/site_ops/ui/siteopstypes.h"
#include "features/site_ops/state/sitecommands.h"
#include "ui/viewmodel/viewmodel.h"

#include <QtQml/qqmlregistration.h>

namespace korvo {

struct HistoryRunView {
    Q_GADGET
    QML_VALUE_TYPE(historyRunView)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString key MEMBER key CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString subtitle MEMBER subtitle CONSTANT)
    Q_PROPERTY(int tone MEMBER tone CONSTANT)
    Q_PROPERTY(bool hasSteps MEMBER hasSteps CONSTANT)
    Q_PROPERTY(QString spokenShow MEMBER spokenShow CONSTANT)
    Q_PROPERTY(QString spokenHide MEMBER spokenHide CONSTANT)
    Q_PROPERTY(QList<korvo::CommandStepRowItem> steps MEMBER steps CONSTANT)
public:
    QString id;
    QString key; // "command-history-run-" + id
    QString title;
    QString subtitle;
    int tone = CommandTone::Neutral;
    bool hasSteps = false;
    QString spokenShow; // collapsed
    QString spokenHide; // expanded
    QList<CommandStepRowItem> steps;

    bool operator==(const HistoryRunView &) const = default;
};

class CommandHistoryModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString slug READ slug WRITE setSlug NOTIFY inputsChanged)
    Q_PROPERTY(QString commandId READ commandId WRITE setCommandId NOTIFY inputsChanged)
    Q_PROPERTY(QString commandLabel READ commandLabel WRITE setCommandLabel NOTIFY inputsChanged)
    Q_PROPERTY(QString title READ title NOTIFY inputsChanged)
    Q_PROPERTY(Status status READ status NOTIFY changed)
    // The loading, empty or failure sentence; empty while runs are listed.
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(QString messageKey READ messageKey NOTIFY changed)
    Q_PROPERTY(QList<korvo::HistoryRunView> runs READ runs NOTIFY changed)
    Q_PROPERTY(QString closeLabel READ closeLabel CONSTANT)

public:
    enum class Status { Loading, Ready, Failed };
    Q_ENUM(Status)

    explicit CommandHistoryModel(QObject *parent = nullptr);

    [[nodiscard]] QString slug() const { return m_slug; }
    void setSlug(const QString &slug);
    [[nodiscard]] QString commandId() const { return m_commandId; }
    void setCommandId(const QString &commandId);
    [[nodiscard]] QString commandLabel() const { return m_label; }
    void setCommandLabel(const QString &label);

    [[nodiscard]] QString title() const;
    [[nodiscard]] Status status() const;
    [[nodiscard]] QString message() const;
    [[nodiscard]] QString messageKey() const;
    [[nodiscard]] QList<HistoryRunView> runs() const;
    [[nodiscard]] static QString closeLabel();

Q_SIGNALS:
    void inputsChanged();
    void changed();

protected:
    void attached() override;

private:
    void subscribe();

    QString m_slug;
    QString m_commandId;
    QString m_label;
    std::optional<AsyncValue<QList<CommandRun>>> m_state;
    std::function<QDateTime()> m_now;
    Subscription m_history;
};

} // namespace korvo

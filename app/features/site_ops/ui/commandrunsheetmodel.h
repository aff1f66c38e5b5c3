#pragma once
// The run sheet's view model: follows one run (CommandRunFollower) while the
// sheet is shown and gives its title, banner, start line, error and rows.

#include "features/site_ops/state/commandrunfollower.h"
#include "features/site_ops/ui/siteopstypes.h"
#include "ui/viewmodel/viewmodel.h"

#include <QtQml/qqmlregistration.h>

#include <memory>

namespace korvo {

class CommandRunSheetModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString slug READ slug WRITE setSlug NOTIFY inputsChanged)
    Q_PROPERTY(QString runId READ runId WRITE setRunId NOTIFY inputsChanged)
    // Empty: none given.
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY inputsChanged)
    // Empty when not given.
    Q_PROPERTY(korvo::CommandStepList steps READ stepList WRITE setStepList NOTIFY inputsChanged)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString banner READ banner NOTIFY changed)
    Q_PROPERTY(int bannerTone READ bannerToneValue NOTIFY changed)
    Q_PROPERTY(QString startedLine READ startedLine NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QList<korvo::CommandStepRowItem> rows READ rowItems NOTIFY changed)
    // "1 step couldn't be read." when the site's report held entries that are no steps.
    Q_PROPERTY(QString unreadableSteps READ unreadableSteps NOTIFY changed)
    Q_PROPERTY(bool finished READ finished NOTIFY changed)
    Q_PROPERTY(QString actionLabel READ actionLabel NOTIFY changed)

public:
    explicit CommandRunSheetModel(QObject *parent = nullptr);
    ~CommandRunSheetModel() override;

    [[nodiscard]] QString slug() const { return m_slug; }
    void setSlug(const QString &slug);
    [[nodiscard]] QString runId() const { return m_runId; }
    void setRunId(const QString &runId);
    [[nodiscard]] QString label() const { return m_label; }
    void setLabel(const QString &label);
    [[nodiscard]] CommandStepList stepList() const { return CommandStepList{m_steps}; }
    void setStepList(const CommandStepList &steps) { setSteps(steps.steps); }
    void setSteps(QList<CommandStep> steps);

    [[nodiscard]] QString title() const;
    [[nodiscard]] QString banner() const;
    [[nodiscard]] CommandTone::Tone bannerTone() const;
    [[nodiscard]] int bannerToneValue() const { return bannerTone(); }
    [[nodiscard]] QString startedLine() const;
    [[nodiscard]] QString errorText() const;
    [[nodiscard]] QList<CommandStepRowView> rows() const;
    [[nodiscard]] QList<CommandStepRowItem> rowItems() const { return CommandStepRowItem::of(rows()); }
    [[nodiscard]] QString unreadableSteps() const;
    [[nodiscard]] bool finished() const;
    // "Done" once finished, else "Close".
    [[nodiscard]] QString actionLabel() const;
    [[nodiscard]] CommandRunFollower *follower() const { return m_follower.get(); }

    // The sheet closed: polling ends and late answers are dropped.
    Q_INVOKABLE void markClosed();

Q_SIGNALS:
    void inputsChanged();
    void changed();
    // The user moved to another site, or another identity took over: the
    // sheet's run is not theirs to see there, and the sheet closes.
    void closeRequested();

protected:
    void attached() override;

private:
    void follow();
    void closeForAnotherPlace();

    QString m_slug;
    QString m_runId;
    QString m_label;
    QList<CommandStep> m_steps;
    std::unique_ptr<CommandRunFollower> m_follower;
    bool m_closed = false;
};

} // namespace korvo

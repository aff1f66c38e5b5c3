/*
 * Defines the value types QML reads and the three view models that fill them. A model keeps one
 * finished view and returns a copy of it through its state property, with a single changed signal
 * for the whole card. The views' own properties are CONSTANT because a gadget has no signals: a
 * change reaches QML as a new view, not as an edited one. Variable data sits in public members,
 * while fixed wording comes from static getters over viewassectiontexts. User actions enter
 * through the invokable methods, and their effect comes back as the next view.
 */
#pragma once
// The view-as section's three cards as QML reads them: "Viewing as" (who,
// the time left, the allow-actions switch and stop), "Resume" (a session the
// backend still holds) and "Pick a person" (the search, the people viewed
// recently and everyone else).

#include "core/kernel/clockprovider.h"
#include "features/admin/state/viewassection.h"
#include "ui/viewmodel/screenviewmodel.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace korvo {

// Everything the "Viewing as" card draws. A new variable field needs three things: the member, its
// Q_PROPERTY line and a copy in of().
class ViewAsViewingView {
    Q_GADGET
    QML_VALUE_TYPE(viewAsViewingView)
    Q_PROPERTY(bool shown MEMBER shown CONSTANT)
    Q_PROPERTY(QString avatarIdentity MEMBER avatarIdentity CONSTANT)
    Q_PROPERTY(int presence READ presence CONSTANT) // an AvatarPresence value
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString subtitle MEMBER subtitle CONSTANT)
    Q_PROPERTY(bool disabledPill MEMBER disabledPill CONSTANT)
    Q_PROPERTY(QString spoken MEMBER spoken CONSTANT)
    Q_PROPERTY(QString timeLeftValue MEMBER timeLeftValue CONSTANT)
    Q_PROPERTY(bool allowActions MEMBER allowActions CONSTANT)
    Q_PROPERTY(QString stopSpoken MEMBER stopSpoken CONSTANT)
    Q_PROPERTY(bool stopping MEMBER stopping CONSTANT)
    Q_PROPERTY(QString header READ header CONSTANT)
    Q_PROPERTY(QString caption READ caption CONSTANT)
    Q_PROPERTY(QString timeLeftTitle READ timeLeftTitle CONSTANT)
    Q_PROPERTY(QString allowActionsTitle READ allowActionsTitle CONSTANT)
    Q_PROPERTY(QString allowActionsSubtitle READ allowActionsSubtitle CONSTANT)
    Q_PROPERTY(QString stopLabel READ stopLabel CONSTANT)
    Q_PROPERTY(QString disabledLabel READ disabledLabel CONSTANT)
public:
    // While this is false the content fields keep their defaults, so QML should not draw them.
    bool shown = false;
    QString avatarIdentity;
    // Not exposed to QML directly; it reaches the card through presence().
    bool inactive = false;
    QString title;
    QString subtitle;
    bool disabledPill = false;
    QString spoken;
    QString timeLeftValue;
    bool allowActions = false;
    QString stopSpoken;
    // Set from the model and not from the session content, so it can be true while shown is false.
    bool stopping = false;

    // Copies the content field by field; an empty optional gives the hidden card.
    [[nodiscard]] static ViewAsViewingView of(const std::optional<ViewAsViewingContent> &content, bool stopping);
    [[nodiscard]] int presence() const;
    // The wording does not depend on the instance, so these getters are static and take no part in
    // the comparison below.
    [[nodiscard]] static QString header() { return viewassectiontexts::viewingHeader; }
    [[nodiscard]] static QString caption() { return viewassectiontexts::viewingCaption; }
    [[nodiscard]] static QString timeLeftTitle() { return viewassectiontexts::timeLeft; }
    [[nodiscard]] static QString allowActionsTitle() { return viewassectiontexts::allowActions; }
    [[nodiscard]] static QString allowActionsSubtitle() { return viewassectiontexts::allowActionsSubtitle; }
    [[nodiscard]] static QString stopLabel() { return viewassectiontexts::stopViewing; }
    [[nodiscard]] static QString disabledLabel() { return viewassectiontexts::disabled; }
    // Defaulted, so it compares the data members one by one and picks up a newly added one by
    // itself.
    bool operator==(const ViewAsViewingView &) const = default;
};

// The "Viewing as" card: rebuilt when the session or the chosen site
// changes and every 60 s while shown, so the minutes left stay current.
class ViewAsViewingModel : public ScreenViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(korvo::ViewAsViewingView state READ state NOTIFY changed)
public:
    // Registers the watch on the session state. The minute timer is not started here but in
    // screenAttached().
    explicit ViewAsViewingModel(QObject *parent = nullptr);
    ~ViewAsViewingModel() override;

    // Returns a copy, so a view QML already holds is unaffected by the next rebuild.
    [[nodiscard]] ViewAsViewingView state() const { return m_view; }

    // The switch: turning actions on asks first, over `context`'s window.
    Q_INVOKABLE void setAllowActions(bool wanted, QQuickItem *context);
    // The button: ends the session; ignored while a stop runs.
    Q_INVOKABLE void stop();

    // The work behind stop(), without its checks: a direct caller must make sure that the model is
    // attached and that no other stop is running. A failure is rethrown to the awaiter after the
    // stopping flag is cleared.
    QCoro::Task<> stopFlow();

protected:
    // Starts the minute timer. This needs the clock from the container, which the constructor does
    // not read.
    void screenAttached() override;

private:
    // Replaced as a whole by each run of the watch callback; do not edit it elsewhere, because the
    // next rebuild overwrites it.
    ViewAsViewingView m_view;
    // True from the start of stopFlow() until the awaited stop has returned or thrown. It both
    // blocks a second stop and feeds the view's stopping field.
    bool m_stopping = false;
    TimeServices m_time; // outlives the timer below
    // Members are destroyed in reverse order of declaration, so the handle goes before m_time.
    // Keep the two in this order.
    TimerHandle m_tick;
};

// Everything the "Resume" card draws. It has no of() function; the model's watch callback fills it
// directly.
class ViewAsResumeView {
    Q_GADGET
    QML_VALUE_TYPE(viewAsResumeView)
    Q_PROPERTY(bool shown MEMBER shown CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString value MEMBER value CONSTANT)
    Q_PROPERTY(bool busy MEMBER busy CONSTANT)
    Q_PROPERTY(QString header READ header CONSTANT)
    Q_PROPERTY(QString caption READ caption CONSTANT)
public:
    // True exactly when the model holds resume content; otherwise title and value stay empty.
    bool shown = false;
    QString title;
    QString value;
    // Copied from the model on each rebuild, even when the card is hidden.
    bool busy = false;
    [[nodiscard]] static QString header() { return viewassectiontexts::resumeHeader; }
    [[nodiscard]] static QString caption() { return viewassectiontexts::resumeCaption; }
    bool operator==(const ViewAsResumeView &) const = default;
};

// The "Resume" card: the minutes left as they were when the backend's
// session was read; no periodic refresh.
class ViewAsResumeModel : public ScreenViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(korvo::ViewAsResumeView state READ state NOTIFY changed)
public:
    explicit ViewAsResumeModel(QObject *parent = nullptr);

    [[nodiscard]] ViewAsResumeView state() const { return m_view; }

    // The row: adopts the backend's session; a failure is told in a snack
    // bar over `context`'s window. Ignored while a resume runs.
    Q_INVOKABLE void resume(QQuickItem *context);

    // The work behind resume(), without its checks. Failures are shown in the snack bar and not
    // passed on, so an awaiter sees a normal end either way. The context is taken as a QPointer by
    // value, which keeps it in the coroutine's own frame.
    QCoro::Task<> resumeFlow(QPointer<QQuickItem> context);

private:
    // Content of the last rebuild. It also acts as the gate for resume(): while it is empty, a
    // call does nothing.
    std::optional<ViewAsResumeContent> m_content;
    ViewAsResumeView m_view;
    // True while resumeFlow() runs. Changing it has no visible effect until inputChanged()
    // rebuilds the view.
    bool m_busy = false;
};

// One small label on a person's row, reduced from a TeamPill to types QML can read.
class ViewAsPillItem {
    Q_GADGET
    QML_VALUE_TYPE(viewAsPillItem)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(int emphasis MEMBER emphasis CONSTANT) // a RoleEmphasis value
    Q_PROPERTY(bool muted MEMBER muted CONSTANT)
    Q_PROPERTY(bool attention MEMBER attention CONSTANT)
public:
    QString label;
    // The default applies to a pill built by hand; of() replaces it with the TeamPill's own
    // emphasis.
    int emphasis = 2;
    bool muted = false;
    // The one kind QML is told about: true for TeamPill::Kind::attention, false for each other
    // kind.
    bool attention = false;
    [[nodiscard]] static ViewAsPillItem of(const TeamPill &pill);
    bool operator==(const ViewAsPillItem &) const = default;
};

// One person's row, used for both the recent list and the everyone list. The two differ in the key
// prefix given to of().
class ViewAsPickRowItem {
    Q_GADGET
    QML_VALUE_TYPE(viewAsPickRowItem)
    Q_PROPERTY(QString username MEMBER username CONSTANT)
    Q_PROPERTY(QString key MEMBER key CONSTANT)
    Q_PROPERTY(QString avatarIdentity MEMBER avatarIdentity CONSTANT)
    Q_PROPERTY(int presence MEMBER presence CONSTANT) // an AvatarPresence value
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString subtitle MEMBER subtitle CONSTANT)
    Q_PROPERTY(QString value MEMBER value CONSTANT)
    Q_PROPERTY(QList<korvo::ViewAsPillItem> pills MEMBER pills CONSTANT)
    Q_PROPERTY(QString spoken MEMBER spoken CONSTANT)
    Q_PROPERTY(bool busy MEMBER busy CONSTANT)
public:
    // Identifies the person and is what pick() compares against; the title is for display.
    QString username;
    QString key; // "view-as-recent:<username>" or "view-as-user:<username>"
    QString avatarIdentity;
    int presence = 0;
    QString title;
    QString subtitle;
    QString value;
    // Holds zero, one or two entries, since either pill may be absent. With no state pill the chip
    // comes first, so a position does not tell which pill it is.
    QList<ViewAsPillItem> pills; // the state pill first, then the chip
    QString spoken;
    // Taken from the row that viewAsPicker() produced with the model's m_starting as one of its
    // inputs.
    bool busy = false;
    [[nodiscard]] static ViewAsPickRowItem of(const ViewAsPickRow &row, const QString &keyPrefix);
    bool operator==(const ViewAsPickRowItem &) const = default;
};

// The whole picker card, in two independent parts: the recent people and everyone. Each part has a
// face, and the shown flags are derived from it, so the flags of one part cannot contradict each
// other. For example, a face of retry makes retryShown true and loadingShown, rowsShown and
// emptyShown false.
class ViewAsPickerView {
    Q_GADGET
    QML_VALUE_TYPE(viewAsPickerView)
    Q_PROPERTY(QString query MEMBER query CONSTANT)
    Q_PROPERTY(bool recentHeaderShown READ recentHeaderShown CONSTANT)
    Q_PROPERTY(bool recentRetryShown READ recentRetryShown CONSTANT)
    Q_PROPERTY(bool recentLoadingShown READ recentLoadingShown CONSTANT)
    Q_PROPERTY(bool recentRowsShown READ recentRowsShown CONSTANT)
    Q_PROPERTY(QList<korvo::ViewAsPickRowItem> recentRows MEMBER recentRows CONSTANT)
    Q_PROPERTY(QString recentErrorText MEMBER recentErrorText CONSTANT)
    Q_PROPERTY(bool everyoneHeaderShown MEMBER everyoneHeaderShown CONSTANT)
    Q_PROPERTY(bool retryShown READ retryShown CONSTANT)
    Q_PROPERTY(bool loadingShown READ loadingShown CONSTANT)
    Q_PROPERTY(bool rowsShown READ rowsShown CONSTANT)
    Q_PROPERTY(bool emptyShown READ emptyShown CONSTANT)
    Q_PROPERTY(QList<korvo::ViewAsPickRowItem> rows MEMBER rows CONSTANT)
    Q_PROPERTY(bool capShown MEMBER capShown CONSTANT)
    Q_PROPERTY(QString capText MEMBER capText CONSTANT)
    Q_PROPERTY(QString emptyText MEMBER emptyText CONSTANT)
    Q_PROPERTY(QString errorText MEMBER errorText CONSTANT)
    Q_PROPERTY(QString header READ header CONSTANT)
    Q_PROPERTY(QString caption READ caption CONSTANT)
    Q_PROPERTY(QString recentTitle READ recentTitle CONSTANT)
    Q_PROPERTY(QString everyoneTitle READ everyoneTitle CONSTANT)
    Q_PROPERTY(QString recentErrorTitle READ recentErrorTitle CONSTANT)
    Q_PROPERTY(QString recentRetryLabel READ recentRetryLabel CONSTANT)
    Q_PROPERTY(QString errorTitle READ errorTitle CONSTANT)
    Q_PROPERTY(QString retryLabel READ retryLabel CONSTANT)
public:
    QString query;
    // The none face hides the recent part together with its header.
    ViewAsPartFace recentFace = ViewAsPartFace::none;
    QList<ViewAsPickRowItem> recentRows;
    QString recentErrorText;
    bool everyoneHeaderShown = false;
    // Starts as loading, so a view that has not been filled yet reports loading and not an empty
    // list.
    ViewAsPartFace face = ViewAsPartFace::loading;
    QList<ViewAsPickRowItem> rows;
    // True when the picker supplied a cap text, even an empty one, so test this flag and not the
    // string.
    bool capShown = false;
    QString capText;
    // This and the error text are copied whatever the face is; the face decides whether they
    // apply.
    QString emptyText;
    QString errorText;

    [[nodiscard]] static ViewAsPickerView of(const QString &query, const ViewAsPicker &picker);
    // The header stays up for each face except none, so loading and retry also appear beneath it.
    [[nodiscard]] bool recentHeaderShown() const { return recentFace != ViewAsPartFace::none; }
    [[nodiscard]] bool recentRetryShown() const { return recentFace == ViewAsPartFace::retry; }
    [[nodiscard]] bool recentLoadingShown() const { return recentFace == ViewAsPartFace::loading; }
    [[nodiscard]] bool recentRowsShown() const { return recentFace == ViewAsPartFace::rows; }
    [[nodiscard]] bool retryShown() const { return face == ViewAsPartFace::retry; }
    [[nodiscard]] bool loadingShown() const { return face == ViewAsPartFace::loading; }
    [[nodiscard]] bool rowsShown() const { return face == ViewAsPartFace::rows; }
    [[nodiscard]] bool emptyShown() const { return face == ViewAsPartFace::empty; }
    [[nodiscard]] static QString header() { return viewassectiontexts::pickerHeader; }
    [[nodiscard]] static QString caption() { return viewassectiontexts::pickerCaption; }
    [[nodiscard]] static QString recentTitle() { return viewassectiontexts::recent; }
    [[nodiscard]] static QString everyoneTitle() { return viewassectiontexts::everyone; }
    [[nodiscard]] static QString recentErrorTitle() { return viewassectiontexts::recentFailedTitle; }
    [[nodiscard]] static QString recentRetryLabel() { return viewassectiontexts::recentRetryLabel; }
    [[nodiscard]] static QString errorTitle() { return viewassectiontexts::peopleFailedTitle; }
    [[nodiscard]] static QString retryLabel() { return viewassectiontexts::peopleRetryLabel; }
    bool operator==(const ViewAsPickerView &) const = default;
};

// The "Pick a person" card. While one person's start runs, that person's
// rows ignore taps; everyone else's stay usable.
class ViewAsPickerModel : public ScreenViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(korvo::ViewAsPickerView state READ state NOTIFY changed)
public:
    explicit ViewAsPickerModel(QObject *parent = nullptr);

    [[nodiscard]] ViewAsPickerView state() const { return m_view; }
    // The username last reported as starting, or nullopt; pick() ignores a tap on that same
    // person.
    [[nodiscard]] const std::optional<QString> &starting() const { return m_starting; }

    // Sends the text to the query provider. The view follows at the next rebuild, not within this
    // call.
    Q_INVOKABLE void setQuery(const QString &text);
    Q_INVOKABLE void clearQuery();
    // Each retry invalidates the provider of its own list, so retrying one part leaves the other's
    // provider alone.
    Q_INVOKABLE void retryRecent();
    Q_INVOKABLE void retryPeople();
    // A row tapped (a recent one or one of everyone): confirms, then starts
    // viewing as that person; snack bars go to the window of `context`.
    Q_INVOKABLE void pick(const QString &username, bool recent, QQuickItem *context);

private:
    // The input behind the view on screen. pick() searches it, which ties a tap to the data the
    // rows were built from.
    ViewAsPickerInput m_input;
    ViewAsPickerView m_view;
    // Written by the busy setter that pick() passes to startViewingAs.
    std::optional<QString> m_starting;
};

} // namespace korvo

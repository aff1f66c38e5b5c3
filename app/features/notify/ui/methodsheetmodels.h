/*
 * Backs the sheets for adding a method, renaming it, choosing its timing and choosing what to do
 * with it. The opener's input arrives through property setters, getters expose it to QML as texts
 * and flags, and a submit or a choice emits closeRequested with the result. The two form models
 * validate on submit and can refuse; the two choice models answer at the tap. No model has a
 * method for cancelling, so a dismissal sends no result from here. A separate singleton supplies
 * fixed texts.
 */
#pragma once
// The models of the four method sheets. Each takes what its opener computed
// (`spec`, a C++ value QML hands on as it is) and closes its sheet through
// closeRequested; none of them writes anything.

#include "data/notify/notifymodels.h"
#include "features/notify/state/methodsheets.h"

#include <QObject>
#include <QList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace korvo {

// What showAddMethodSheet hands its sheet.
struct AddMethodSpec {
    // Registered without properties, so QML can carry the value from the opener to the model but
    // cannot read the form inside it.
    Q_GADGET
    QML_VALUE_TYPE(addMethodSpec)
public:
    AddMethodForm form;
};
// What showMethodSheet hands its sheet.
struct MethodSheetSpec {
    // Opaque to QML like AddMethodSpec; the content becomes readable through the getters of
    // MethodSheetModel.
    Q_GADGET
    QML_VALUE_TYPE(methodSheetSpec)
public:
    MethodSheetContent content;
};
// One row of the timing sheet.
struct FiresRowItem {
    // Unlike the two specs this one exposes its members, because QML reads the rows directly. They
    // are CONSTANT: a changed row arrives as a new value in a new list.
    Q_GADGET
    QML_VALUE_TYPE(firesRow)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString subtitle MEMBER subtitle CONSTANT)
    Q_PROPERTY(bool selected MEMBER selected CONSTANT)
public:
    QString title;
    QString subtitle;
    bool selected = false;

    bool operator==(const FiresRowItem &) const = default;
};

// The form for a new method. setSpec loads the opener's form and starts the name, then the two
// texts follow the typing through their setters. submit() hands both to checkAddMethod, which
// gives a message for each field and a draft if it accepts them. Suppose only the destination gets
// a message and there is no draft: destinationMessage is shown, focusRequested(0) goes out and
// closeRequested does not.
class AddMethodSheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(korvo::AddMethodSpec spec READ spec WRITE setSpec NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString fieldLabel READ fieldLabel NOTIFY changed)
    Q_PROPERTY(QString help READ help NOTIFY changed)
    Q_PROPERTY(QString placeholder READ placeholder NOTIFY changed)
    Q_PROPERTY(QString prefix READ prefix NOTIFY changed)
    // Qt input method hints for the destination's keyboard.
    Q_PROPERTY(int inputHints READ inputHints NOTIFY changed)
    Q_PROPERTY(QString caption READ caption NOTIFY changed)
    Q_PROPERTY(QString disclaimer READ disclaimer NOTIFY changed)
    Q_PROPERTY(QString destination READ destination WRITE setDestination NOTIFY changed)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString destinationMessage READ destinationMessage NOTIFY changed)
    Q_PROPERTY(QString nameMessage READ nameMessage NOTIFY changed)
    Q_PROPERTY(QString nameLabel READ nameLabel CONSTANT)
    Q_PROPERTY(QString cancelLabel READ cancelLabel CONSTANT)
    Q_PROPERTY(QString submitLabel READ submitLabel CONSTANT)

public:
    explicit AddMethodSheetModel(QObject *parent = nullptr) : QObject(parent) {}
    ~AddMethodSheetModel() override;

    // Rebuilt from the stored form, so reading it back gives what the opener passed and not the
    // user's edits.
    [[nodiscard]] AddMethodSpec spec() const { return AddMethodSpec{m_form}; }
    void setSpec(const AddMethodSpec &spec);
    [[nodiscard]] QString title() const { return m_form.title; }
    [[nodiscard]] QString fieldLabel() const { return m_form.fieldLabel; }
    [[nodiscard]] QString help() const { return m_form.help; }
    [[nodiscard]] QString placeholder() const { return m_form.placeholder; }
    [[nodiscard]] QString prefix() const { return m_form.prefix; }
    [[nodiscard]] int inputHints() const;
    [[nodiscard]] QString caption() const { return m_form.caption; }
    [[nodiscard]] QString disclaimer() const { return m_form.disclaimer; }
    [[nodiscard]] QString destination() const { return m_destination; }
    void setDestination(const QString &text);
    [[nodiscard]] QString name() const { return m_name; }
    void setName(const QString &text);
    // Holds the result of the last submit; typing alone neither sets nor clears it.
    [[nodiscard]] QString destinationMessage() const { return m_destinationMessage; }
    [[nodiscard]] QString nameMessage() const { return m_nameMessage; }
    [[nodiscard]] static QString nameLabel() { return notifysheettexts::nameItLabel(); }
    [[nodiscard]] static QString cancelLabel() { return notifysheettexts::cancel(); }
    [[nodiscard]] static QString submitLabel() { return notifysheettexts::sendMeACode(); }

    // Closes with {label, value} when both fields are valid; else shows
    // the fields' messages.
    Q_INVOKABLE void submit();

Q_SIGNALS:
    // One signal serves all the varying properties, so each emit makes QML read every bound one
    // again.
    void changed();
    // Carries a map with the keys "label" and "value", both taken from the checked draft and not
    // from the raw fields.
    void closeRequested(const QVariant &result);
    // After a refused submit: the first field with a message (0 the
    // destination, 1 the name) takes the focus.
    void focusRequested(int field);

private:
    // Kept whole for the getters; the check in submit() uses only its fieldLabel.
    AddMethodForm m_form;
    // The text as QML passed it; the form's prefix is shown separately and not added here.
    QString m_destination;
    // Starts at the form's initialName and may differ from it as soon as the user types.
    QString m_name;
    QString m_destinationMessage;
    QString m_nameMessage;
};

// Edits one label. Setting currentLabel also overwrites the editable name, so it has to arrive
// before typing begins; display feeds only the caption. submit() asks nameMessage about the name:
// a message keeps the sheet open and moves the focus, an empty one closes it. The name is not
// compared with currentLabel, so an unchanged label is sent as a result too.
class RenameSheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString currentLabel READ currentLabel WRITE setCurrentLabel NOTIFY changed)
    Q_PROPERTY(QString display READ display WRITE setDisplay NOTIFY changed)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(QString caption READ caption NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString nameLabel READ nameLabel CONSTANT)
    Q_PROPERTY(QString cancelLabel READ cancelLabel CONSTANT)
    Q_PROPERTY(QString submitLabel READ submitLabel CONSTANT)

public:
    explicit RenameSheetModel(QObject *parent = nullptr) : QObject(parent) {}
    ~RenameSheetModel() override;

    [[nodiscard]] QString currentLabel() const { return m_currentLabel; }
    // Also starts the name text at it.
    void setCurrentLabel(const QString &label);
    [[nodiscard]] QString display() const { return m_display; }
    void setDisplay(const QString &display);
    [[nodiscard]] QString name() const { return m_name; }
    void setName(const QString &text);
    [[nodiscard]] QString message() const { return m_message; }
    // Computed at each read, so the changed signal from setDisplay is enough to refresh it.
    [[nodiscard]] QString caption() const { return renameCaption(m_display); }
    [[nodiscard]] static QString title() { return notifysheettexts::renameTitle(); }
    [[nodiscard]] static QString nameLabel() { return notifysheettexts::nameLabel(); }
    [[nodiscard]] static QString cancelLabel() { return notifysheettexts::cancel(); }
    [[nodiscard]] static QString submitLabel() { return notifysheettexts::save(); }

    // Closes with the trimmed name unless it is blank.
    Q_INVOKABLE void submit();

Q_SIGNALS:
    void changed();
    void closeRequested(const QVariant &result);
    // After a refused submit: the name takes the focus.
    void focusRequested();

private:
    // Typing changes m_name and leaves this at the label the opener gave.
    QString m_currentLabel;
    QString m_display;
    // Kept untrimmed, so the field shows exactly what was typed; submit() trims the copy it sends.
    QString m_name;
    // Empty before the first submit and after an accepted one, so an empty text means there is
    // nothing to show.
    QString m_message;
};

// Offers the timing choices that firesRows derives from the current minutes. rows() gives QML the
// titles, subtitles and selection but leaves out the minutes, so choose() runs firesRows again on
// the same list and finds them by index. With three rows, 0 to 2 are accepted, while -1 or 3 does
// nothing. A choice leaves m_current as it was; the new minutes exist only in the result.
class FiresSheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<int> currentMinutes READ currentMinutes WRITE setCurrentMinutes NOTIFY changed)
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // In order.
    Q_PROPERTY(QList<korvo::FiresRowItem> rows READ rows NOTIFY changed)
    Q_PROPERTY(QString caption READ caption CONSTANT)
    Q_PROPERTY(QString cancelLabel READ cancelLabel CONSTANT)

public:
    explicit FiresSheetModel(QObject *parent = nullptr) : QObject(parent) {}

    [[nodiscard]] QList<int> currentMinutes() const { return m_current; }
    void setCurrentMinutes(const QList<int> &minutes);
    [[nodiscard]] QString label() const { return m_label; }
    void setLabel(const QString &label);
    [[nodiscard]] QString title() const { return firesTitle(m_label); }
    // Builds a new list at each read, so QML should bind to it and not expect the same list object
    // back.
    [[nodiscard]] QList<FiresRowItem> rows() const;
    [[nodiscard]] static QString caption() { return notifysheettexts::firesCaption(); }
    [[nodiscard]] static QString cancelLabel() { return notifysheettexts::cancel(); }

    // Closes with the row's minutes.
    Q_INVOKABLE void choose(int index);

Q_SIGNALS:
    void changed();
    // Carries the chosen row's minutes as a list, even when there is just one.
    void closeRequested(const QVariant &result);

private:
    // The one source for both rows() and choose(); the two agree on indexes because they derive
    // their rows from it in the same way.
    QList<int> m_current;
    QString m_label;
};

// Shows one method's settings and reports which row was tapped. The varying getters read
// m_content, which the opener computed, so the model decides nothing about what a row says. Each
// public choose method names an action and passes it to the private choose(), which sends it out
// as an int.
class MethodSheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(korvo::MethodSheetSpec spec READ spec WRITE setSpec NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString channelTitle READ channelTitle NOTIFY changed)
    Q_PROPERTY(QString channelLine READ channelLine NOTIFY changed)
    Q_PROPERTY(QString channelValue READ channelValue NOTIFY changed)
    Q_PROPERTY(bool channelAttention READ channelAttention NOTIFY changed)
    Q_PROPERTY(bool hasCodeRow READ hasCodeRow NOTIFY changed)
    Q_PROPERTY(QString codeRowTitle READ codeRowTitle NOTIFY changed)
    Q_PROPERTY(QString codeRowSubtitle READ codeRowSubtitle NOTIFY changed)
    Q_PROPERTY(QString timingValue READ timingValue NOTIFY changed)
    Q_PROPERTY(bool timingAttention READ timingAttention NOTIFY changed)
    Q_PROPERTY(QString renameValue READ renameValue NOTIFY changed)
    Q_PROPERTY(bool showsStatusUpdates READ showsStatusUpdates NOTIFY changed)
    Q_PROPERTY(bool statusUpdatesOn READ statusUpdatesOn NOTIFY changed)
    Q_PROPERTY(QString removeSubtitle READ removeSubtitle NOTIFY changed)
    Q_PROPERTY(QString settingsHeader READ settingsHeader CONSTANT)
    Q_PROPERTY(QString timingTitle READ timingTitle CONSTANT)
    Q_PROPERTY(QString renameTitle READ renameTitle CONSTANT)
    Q_PROPERTY(QString statusTitle READ statusTitle CONSTANT)
    Q_PROPERTY(QString statusSubtitle READ statusSubtitle CONSTANT)
    Q_PROPERTY(QString removeHeader READ removeHeader CONSTANT)
    Q_PROPERTY(QString removeTitle READ removeTitle CONSTANT)
    Q_PROPERTY(QString footer READ footer CONSTANT)

public:
    explicit MethodSheetModel(QObject *parent = nullptr) : QObject(parent) {}

    [[nodiscard]] MethodSheetSpec spec() const { return MethodSheetSpec{m_content}; }
    void setSpec(const MethodSheetSpec &spec);
    [[nodiscard]] QString title() const { return m_content.title; }
    [[nodiscard]] QString channelTitle() const { return m_content.channelTitle; }
    [[nodiscard]] QString channelLine() const { return m_content.channelLine; }
    [[nodiscard]] QString channelValue() const { return m_content.channelValue; }
    [[nodiscard]] bool channelAttention() const { return m_content.channelAttention; }
    // The title alone decides whether there is a code row. QML asks this flag, while codeRowTitle
    // turns a missing title into empty text.
    [[nodiscard]] bool hasCodeRow() const { return m_content.codeRowTitle.has_value(); }
    [[nodiscard]] QString codeRowTitle() const { return m_content.codeRowTitle.value_or(QString()); }
    // Passed on whether or not there is a code row, so hasCodeRow has to be checked first.
    [[nodiscard]] QString codeRowSubtitle() const { return m_content.codeRowSubtitle; }
    [[nodiscard]] QString timingValue() const { return m_content.timingValue; }
    [[nodiscard]] bool timingAttention() const { return m_content.timingAttention; }
    [[nodiscard]] QString renameValue() const { return m_content.renameValue; }
    [[nodiscard]] bool showsStatusUpdates() const { return m_content.showsStatusUpdates; }
    [[nodiscard]] bool statusUpdatesOn() const { return m_content.statusUpdatesOn; }
    [[nodiscard]] QString removeSubtitle() const { return m_content.removeSubtitle; }
    [[nodiscard]] static QString settingsHeader() { return notifysheettexts::settingsHeader(); }
    [[nodiscard]] static QString timingTitle() { return notifysheettexts::whenItReachesYou(); }
    [[nodiscard]] static QString renameTitle() { return notifysheettexts::renameRow(); }
    [[nodiscard]] static QString statusTitle() { return notifysheettexts::statusUpdatesTitle(); }
    [[nodiscard]] static QString statusSubtitle() { return notifysheettexts::statusUpdatesSubtitle(); }
    [[nodiscard]] static QString removeHeader() { return notifysheettexts::removeHeader(); }
    [[nodiscard]] static QString removeTitle() { return notifysheettexts::removeRow(); }
    [[nodiscard]] static QString footer() { return notifysheettexts::setUpNotProof(); }

    // The sheet's rows: each closes it with its action.
    Q_INVOKABLE void chooseVerify() { choose(MethodSheetAction::verify); }
    Q_INVOKABLE void chooseTiming() { choose(MethodSheetAction::setTiming); }
    Q_INVOKABLE void chooseRename() { choose(MethodSheetAction::rename); }
    // Only asks for the toggle: statusUpdatesOn keeps its old value until a new spec is set.
    Q_INVOKABLE void chooseStatusUpdates() { choose(MethodSheetAction::toggleStatusUpdates); }
    Q_INVOKABLE void chooseRemove() { choose(MethodSheetAction::remove); }

Q_SIGNALS:
    void changed();
    // Carries a MethodSheetAction as an int, so the receiver has to convert it back before
    // comparing it with the enum.
    void closeRequested(const QVariant &result);

private:
    void choose(MethodSheetAction action);
    // Replaced as a whole by setSpec and not touched by a choice.
    MethodSheetContent m_content;
};

// The texts of the notice card and the error list.
class NotifyTexts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString noSiteTitle READ noSiteTitle CONSTANT)
    Q_PROPERTY(QString noSiteSubtitle READ noSiteSubtitle CONSTANT)
    Q_PROPERTY(QString tryAgain READ tryAgain CONSTANT)
    Q_PROPERTY(QString tryAgainSemantic READ tryAgainSemantic CONSTANT)

public:
    // The default parent makes the class default-constructible, which lets the QML engine create
    // the singleton itself.
    explicit NotifyTexts(QObject *parent = nullptr) : QObject(parent) {}
    [[nodiscard]] static QString noSiteTitle() { return notifysheettexts::noSiteTitle(); }
    [[nodiscard]] static QString noSiteSubtitle() { return notifysheettexts::noSiteSubtitle(); }
    [[nodiscard]] static QString tryAgain() { return notifysheettexts::tryAgain(); }
    [[nodiscard]] static QString tryAgainSemantic() { return notifysheettexts::tryAgainSemantic(); }
};

} // namespace korvo

// The macro has to stand outside the namespace and use the qualified name. It lets a spec travel
// inside a QVariant.
Q_DECLARE_METATYPE(korvo::AddMethodSpec)
Q_DECLARE_METATYPE(korvo::MethodSheetSpec)

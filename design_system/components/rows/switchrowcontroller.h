#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace korvo::ds {

class KorvoSwitchRowController;

// One open turn-off confirmation. The caller answers it once; an answer
// after the row has gone, or a second answer, does nothing.
class KorvoTurnOffConfirmation : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
public:
    explicit KorvoTurnOffConfirmation(KorvoSwitchRowController *row);

    Q_INVOKABLE void answer(bool confirmed);
    // The confirmation could not be shown or failed: nothing changes.
    Q_INVOKABLE void fail();

private:
    QPointer<KorvoSwitchRowController> m_row;
    bool m_answered = false;
};

// The switch row's toggle. The row never flips its value itself: it asks the
// caller through changeRequested and the caller sets the new value. Turning
// off may first need a confirmation; while one is open (busy), further
// toggles are ignored so a double tap opens only one.
class KorvoSwitchRowController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(bool confirmsTurnOff READ confirmsTurnOff WRITE setConfirmsTurnOff NOTIFY confirmsTurnOffChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
public:
    explicit KorvoSwitchRowController(QObject *parent = nullptr);

    [[nodiscard]] bool value() const { return m_value; }
    void setValue(bool value);
    [[nodiscard]] bool confirmsTurnOff() const { return m_confirmsTurnOff; }
    void setConfirmsTurnOff(bool on);
    [[nodiscard]] bool busy() const { return m_busy; }

    // The tap and keyboard action.
    Q_INVOKABLE void toggle();

Q_SIGNALS:
    void valueChanged();
    void confirmsTurnOffChanged();
    void busyChanged();
    void changeRequested(bool newValue);
    // Show the confirmation and answer `confirmation` (true turns off).
    void turnOffConfirmationRequested(korvo::ds::KorvoTurnOffConfirmation *confirmation);

private:
    friend class KorvoTurnOffConfirmation;
    void finishConfirmation(bool confirmed);
    void setBusy(bool busy);

    bool m_value = false;
    bool m_confirmsTurnOff = false;
    bool m_busy = false;
};

// The disclose row's keep-body flag: the body stays in the tree while a
// collapse animation still shows it, and leaves once that ends.
class DiscloseBodyState {
public:
    // The row was rebuilt with a new expanded input.
    void expandedChanged(bool wasExpanded, bool expanded, bool animationsDisabled);
    // The size animation ended; returns whether the body must leave now.
    bool sizeAnimationEnded(bool mounted);
    [[nodiscard]] bool keepBody() const { return m_keepBody; }
    [[nodiscard]] bool bodyShown(bool expanded) const { return expanded || m_keepBody; }

private:
    bool m_keepBody = false;
};

// QML face of DiscloseBodyState.
class KorvoDiscloseRowController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool expanded READ expanded WRITE setExpanded NOTIFY expandedChanged)
    Q_PROPERTY(bool animationsDisabled MEMBER m_animationsDisabled NOTIFY animationsDisabledChanged)
    Q_PROPERTY(bool keepBody READ keepBody NOTIFY keepBodyChanged)
    Q_PROPERTY(bool bodyShown READ bodyShown NOTIFY keepBodyChanged)
public:
    explicit KorvoDiscloseRowController(QObject *parent = nullptr);

    [[nodiscard]] bool expanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    [[nodiscard]] bool keepBody() const { return m_state.keepBody(); }
    [[nodiscard]] bool bodyShown() const { return m_state.bodyShown(m_expanded); }
    Q_INVOKABLE void sizeAnimationEnded();

Q_SIGNALS:
    void expandedChanged();
    void animationsDisabledChanged();
    void keepBodyChanged();

private:
    bool m_expanded = false;
    bool m_animationsDisabled = false;
    DiscloseBodyState m_state;
};

} // namespace korvo::ds

#pragma once
// The view model of "Send a test alert": the row's face in its phase, what
// shows below it, and the user's presses. The row's state lives as long as
// this view model, so leaving the screen ends its timers.

#include "features/notify/state/testpushrow.h"
#include "ui/viewmodel/viewmodel.h"

#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace korvo {

class TestPushRowModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(bool spinner READ spinner NOTIFY changed)
    Q_PROPERTY(bool tappable READ tappable NOTIFY changed)
    Q_PROPERTY(bool answersShown READ answersShown NOTIFY changed)
    Q_PROPERTY(bool guidanceShown READ guidanceShown NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString guidanceTitle READ guidanceTitle NOTIFY changed)
    Q_PROPERTY(QStringList guidanceLines READ guidanceLines NOTIFY changed)
    Q_PROPERTY(QString yesText READ yesText CONSTANT)
    Q_PROPERTY(QString noText READ noText CONSTANT)
    Q_PROPERTY(QString sendAgainText READ sendAgainText CONSTANT)

public:
    explicit TestPushRowModel(QObject *parent = nullptr);
    ~TestPushRowModel() override;

    [[nodiscard]] QString title() const { return testpushtexts::title(); }
    [[nodiscard]] QString subtitle() const { return m_face.subtitle; }
    [[nodiscard]] bool spinner() const { return m_face.spinner; }
    [[nodiscard]] bool tappable() const { return m_face.tappable; }
    [[nodiscard]] bool answersShown() const { return m_face.below == TestPushBelow::answers; }
    [[nodiscard]] bool guidanceShown() const { return m_face.below == TestPushBelow::guidance; }
    [[nodiscard]] QString errorText() const { return m_face.errorText; }
    [[nodiscard]] QString guidanceTitle() const;
    [[nodiscard]] QStringList guidanceLines() const;
    [[nodiscard]] QString yesText() const { return testpushtexts::yes(); }
    [[nodiscard]] QString noText() const { return testpushtexts::no(); }
    [[nodiscard]] QString sendAgainText() const { return testpushtexts::sendAgain(); }

    // The row's state, once attached; null before.
    [[nodiscard]] TestPushRowState *rowState() const { return m_state; }

    Q_INVOKABLE void send();
    Q_INVOKABLE void sawIt();
    Q_INVOKABLE void didNotSeeIt();

Q_SIGNALS:
    void changed();

protected:
    void attached() override;

private:
    void recompute();

    TestPushRowState *m_state = nullptr;
    TestPushFace m_face = testPushFace(TestPushPhase::idle, false, std::nullopt);
};

} // namespace korvo

/*
 * Runs the logic behind a switch row and a disclose row. A toggle becomes a change request,
 * directly or after a confirmation object reports back through finishConfirmation; the stored
 * value moves only through setValue. The disclose part remembers whether a collapsing body must
 * stay until its size animation ends.
 */
#include "design_system/components/rows/switchrowcontroller.h"

namespace korvo::ds {

KorvoTurnOffConfirmation::KorvoTurnOffConfirmation(KorvoSwitchRowController *row)
    : QObject(nullptr)
    , m_row(row)
{
}

void KorvoTurnOffConfirmation::answer(bool confirmed)
{
    if (m_answered)
        return;
    // Set before the row is told, because its signals may lead a handler back into answer().
    m_answered = true;
    if (m_row)
        m_row->finishConfirmation(confirmed);
    // Deferred deletion, since the caller may still be using this object when answer() returns.
    deleteLater();
}

void KorvoTurnOffConfirmation::fail()
{
    answer(false);
}

KorvoSwitchRowController::KorvoSwitchRowController(QObject *parent)
    : QObject(parent)
{
}

void KorvoSwitchRowController::setValue(bool value)
{
    if (m_value == value)
        return;
    m_value = value;
    Q_EMIT valueChanged();
}

void KorvoSwitchRowController::setConfirmsTurnOff(bool on)
{
    if (m_confirmsTurnOff == on)
        return;
    m_confirmsTurnOff = on;
    Q_EMIT confirmsTurnOffChanged();
}

void KorvoSwitchRowController::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

void KorvoSwitchRowController::toggle()
{
    if (m_busy)
        return;
    if (!m_value) {
        Q_EMIT changeRequested(true);
        return;
    }
    if (!m_confirmsTurnOff) {
        Q_EMIT changeRequested(false);
        return;
    }
    // Busy is set before the signal because a directly connected handler may answer inside it; set
    // afterwards, it would stay true.
    setBusy(true);
    // The confirmation is owned by whoever answers it; it deletes itself then.
    auto *confirmation = new KorvoTurnOffConfirmation(this);
    Q_EMIT turnOffConfirmationRequested(confirmation);
}

void KorvoSwitchRowController::finishConfirmation(bool confirmed)
{
    // Cleared first, so a changeRequested handler already finds the row free to toggle.
    setBusy(false);
    if (confirmed)
        Q_EMIT changeRequested(false);
}

void DiscloseBodyState::expandedChanged(bool wasExpanded, bool expanded, bool animationsDisabled)
{
    // With animations disabled no end of animation is awaited, so the body goes at once.
    if (wasExpanded && !expanded)
        m_keepBody = !animationsDisabled;
    else if (!wasExpanded && expanded)
        m_keepBody = false;
}

bool DiscloseBodyState::sizeAnimationEnded(bool mounted)
{
    // The end of an expand animation also arrives here, but finds the flag false and changes
    // nothing.
    if (!m_keepBody || !mounted)
        return false;
    m_keepBody = false;
    return true;
}

KorvoDiscloseRowController::KorvoDiscloseRowController(QObject *parent)
    : QObject(parent)
{
}

void KorvoDiscloseRowController::setExpanded(bool expanded)
{
    if (m_expanded == expanded)
        return;
    // Runs before the assignment below because it needs the old expanded value.
    m_state.expandedChanged(m_expanded, expanded, m_animationsDisabled);
    m_expanded = expanded;
    Q_EMIT expandedChanged();
    Q_EMIT keepBodyChanged(); // bodyShown follows expanded too
}

void KorvoDiscloseRowController::sizeAnimationEnded()
{
    if (m_state.sizeAnimationEnded(true))
        Q_EMIT keepBodyChanged();
}

} // namespace korvo::ds

#include "moc_switchrowcontroller.cpp"

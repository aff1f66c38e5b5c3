/*
 * Shares a limited number of slots among handles. Acquiring or releasing changes the handle list
 * and calls regrant, which applies the grants at once or, inside a frame, puts them off to its
 * end. applyGrants ranks the handles and tells each whether it is within the limit. The ledger
 * shares ownership of its handles until release, so dropping a handle without releasing it keeps
 * its place taken.
 */
#include "design_system/motion/ambientmotionledger.h"

#include "design_system/motion/framescheduler.h"

#include <QQuickWindow>

#include <algorithm>

namespace korvo::ds {

AmbientHandle::AmbientHandle(AmbientMotionLedger *ledger, AmbientPriority priority, int sequence)
    : m_ledger(ledger)
    , m_priority(priority)
    , m_sequence(sequence)
{
}

AmbientHandle::~AmbientHandle() = default;

AmbientMotionLedger *AmbientHandle::ledger() const { return m_ledger; }
AmbientPriority AmbientHandle::priority() const { return m_priority; }
int AmbientHandle::sequence() const { return m_sequence; }
bool AmbientHandle::granted() const { return m_granted; }
bool AmbientHandle::released() const { return m_released; }

void AmbientHandle::release()
{
    if (m_released) {
        return;
    }
    // Set before the ledger is told, so a second release does nothing and setGranted ignores this
    // handle from now on. granted() keeps its last value.
    m_released = true;
    if (m_ledger) {
        m_ledger->remove(this);
    }
    disconnect(this, &AmbientHandle::grantedChanged, nullptr, nullptr);
}

void AmbientHandle::setGranted(bool granted)
{
    if (m_released || m_granted == granted) {
        return;
    }
    m_granted = granted;
    Q_EMIT grantedChanged(granted);
}

AmbientMotionLedger::AmbientMotionLedger(QObject *parent)
    : QObject(parent)
{
}

AmbientMotionLedger::~AmbientMotionLedger() = default;

std::shared_ptr<AmbientHandle> AmbientMotionLedger::acquire(AmbientPriority priority)
{
    std::shared_ptr<AmbientHandle> handle(new AmbientHandle(this, priority, m_nextSequence++));
    m_handles.push_back(handle);
    // The handle must be in the list before this. It can still come back ungranted, when the slots
    // are full or the regrant waits for the end of the frame.
    regrant();
    return handle;
}

void AmbientMotionLedger::setFrameScheduler(std::shared_ptr<FrameScheduler> scheduler)
{
    // A direct call turns window following off; followWindow turns it on again after its own call.
    m_followsWindow = false;
    m_scheduler = std::move(scheduler);
    if (m_regrantPending) {
        // The old scheduler's end-of-frame call no longer reaches us.
        m_regrantPending = false;
        applyGrants();
    }
}

void AmbientMotionLedger::followWindow(QQuickWindow *window)
{
    // A scheduler set directly takes precedence, so window changes do not replace it.
    if (m_scheduler && !m_followsWindow) {
        return;
    }
    // Keeping the scheduler for an unchanged window leaves its pending end-of-frame call in place.
    if (auto *current = dynamic_cast<WindowFrameScheduler *>(m_scheduler.get()); current && current->window() == window) {
        return;
    }
    // A null window leaves no scheduler, and regrants then apply at once.
    setFrameScheduler(window ? std::make_shared<WindowFrameScheduler>(window) : nullptr);
    // Must follow setFrameScheduler, which has just cleared the flag.
    m_followsWindow = true;
}

int AmbientMotionLedger::handleCount() const { return static_cast<int>(m_handles.size()); }

bool AmbientMotionLedger::regrantPending() const { return m_regrantPending; }

int AmbientMotionLedger::grantedCount() const
{
    return static_cast<int>(std::count_if(m_handles.begin(), m_handles.end(),
                                          [](const auto &h) { return h->granted(); }));
}

void AmbientMotionLedger::remove(AmbientHandle *handle)
{
    const auto it = std::find_if(m_handles.begin(), m_handles.end(),
                                 [handle](const auto &h) { return h.get() == handle; });
    if (it == m_handles.end()) {
        return;
    }
    // Keep the handle alive until the regrant is over.
    const std::shared_ptr<AmbientHandle> keep = *it;
    // Erased before the regrant; otherwise the leaving handle would still take up one of the
    // ranked places.
    m_handles.erase(it);
    regrant();
}

void AmbientMotionLedger::regrant()
{
    if (m_scheduler && m_scheduler->inFrame()) {
        // Changes within one frame share a single callback: three acquires in a frame lead to one
        // applyGrants at its end.
        if (!m_regrantPending) {
            m_regrantPending = true;
            m_scheduler->addEndOfFrameCallback([self = QPointer<AmbientMotionLedger>(this)] {
                // The callback can outlive the ledger, and setFrameScheduler may already have
                // applied the pending grants, so both are checked.
                if (self && self->m_regrantPending) {
                    self->m_regrantPending = false;
                    self->applyGrants();
                }
            });
        }
        return;
    }
    applyGrants();
}

void AmbientMotionLedger::applyGrants()
{
    // Works on a copy because listeners may acquire or release during the loop, which changes
    // m_handles. The copied pointers also keep the handles alive meanwhile.
    auto sorted = m_handles;
    std::sort(sorted.begin(), sorted.end(), [](const auto &a, const auto &b) {
        // The lower enum value ranks first, and among equals the earlier acquired handle does.
        if (a->priority() != b->priority()) {
            return static_cast<int>(a->priority()) < static_cast<int>(b->priority());
        }
        return a->sequence() < b->sequence();
    });
    const quint64 generation = ++m_applyGeneration;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        // Were limit 2, handles with priority and sequence (0, 5), (1, 1) and (1, 3) would get
        // true, true and false. Handles whose state does not change emit nothing.
        sorted[i]->setGranted(static_cast<int>(i) < limit);
        if (generation != m_applyGeneration) {
            // A listener acquired or released meanwhile; that application is newer.
            return;
        }
    }
    // Reached only when the whole pass ran without a newer one starting.
    Q_EMIT grantsApplied();
}

} // namespace korvo::ds

#include "moc_ambientmotionledger.cpp"

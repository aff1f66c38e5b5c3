/*
 * Links callers into a chain: acquire swaps its own future in as the tail before awaiting the
 * previous one.
 */
#include "core/network/serialqueue.h"

namespace korvo {

SerialQueue::Turn::~Turn()
{
    if (m_done)
        m_done->setValue();
}

QCoro::Task<SerialQueue::Turn> SerialQueue::acquire()
{
    Turn turn;
    turn.m_done = std::make_unique<Promise<void>>();
    const Future<void> previous = std::exchange(m_tail, turn.m_done->future());
    co_await previous;
    co_return turn;
}

} // namespace korvo

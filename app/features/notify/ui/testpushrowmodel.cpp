#include "features/notify/ui/testpushrowmodel.h"

namespace korvo {

TestPushRowModel::TestPushRowModel(QObject *parent)
    : ViewModel(parent)
{
}

// The state, with its timers, goes before the base's subscriptions.
TestPushRowModel::~TestPushRowModel()
{
    delete m_state;
}

void TestPushRowModel::attached()
{
    m_state = new TestPushRowState(container());
    connect(m_state, &TestPushRowState::changed, this, &TestPushRowModel::recompute);
    // The guidance is known from here on, whatever the face.
    m_face = m_state->face();
    Q_EMIT changed();
}

QString TestPushRowModel::guidanceTitle() const
{
    return m_state ? m_state->guidance().title : QString();
}

QStringList TestPushRowModel::guidanceLines() const
{
    return m_state ? m_state->guidance().lines : QStringList();
}

void TestPushRowModel::send()
{
    if (m_state)
        m_state->send();
}

void TestPushRowModel::sawIt()
{
    if (m_state)
        m_state->sawIt();
}

void TestPushRowModel::didNotSeeIt()
{
    if (m_state)
        m_state->didNotSeeIt();
}

void TestPushRowModel::recompute()
{
    TestPushFace face = m_state->face();
    if (face == m_face)
        return;
    m_face = std::move(face);
    Q_EMIT changed();
}

} // namespace korvo

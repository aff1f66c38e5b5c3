/*
 * Keeps the screen value in step with the watched setup and turns taps into flows. A new location
 * or a change in the flows leads to inputChanged; a new state is stored, made into blocks and then
 * into the value QML reads. The tap methods take an index into those stored blocks, check that it
 * still applies and start a coroutine through start().
 */
#include "features/notify/ui/contactmethodsviewmodel.h"

#include "core/kernel/async.h"
#include "data/notify/selfnotify.h"
#include "features/notify/state/notifyviewflows.h"
#include "routing/location.h"

using namespace Qt::StringLiterals;

namespace korvo {

// The host gets a lookup instead of a container, so it sees null while the model is detached and
// container() is not called then.
ContactMethodsViewModel::ContactMethodsViewModel(QObject *parent)
    : ScreenViewModel(parent)
    , m_host([this]() { return isAttached() ? &container() : nullptr; })
{
    watchState(
        [this]() -> const auto & {
            // The flows must exist before the state callback below, which reads their busy marks
            // and errors without a null check.
            makeFlows();
            return contactMethodsStateProvider(routeSite());
        },
        [this](const ContactMethodsState &state) {
            // Stored first, because setup() reads m_state and not the parameter. m_blocks is kept
            // as well, since the tap methods index the same list that QML shows.
            m_state = state;
            const ContactMethodsSetup *shown = setup();
            m_blocks = shown ? contactMethodsBlocks(shown->self, state.demo, m_flows->busy(), m_flows->errors())
                             : ContactMethodsBlocks{};
            m_view = ContactMethodsScreen::of(state, m_blocks);
            return statusOf(state.setup, &ContactMethodsSetup::isEmpty);
        },
        [this](std::exception_ptr error) {
            return m_state.site ? contactMethodsFailure(*m_state.site, error).message : QString();
        });
}

ContactMethodsViewModel::~ContactMethodsViewModel()
{
    // The flows hold the host, which goes with this object.
    delete m_flows;
}

void ContactMethodsViewModel::makeFlows()
{
    if (m_flows)
        return;
    m_flows = new SiteNotifyFlows(container(), m_host, this);
    connect(m_flows, &SiteNotifyFlows::changed, this, &ContactMethodsViewModel::inputChanged);
}

void ContactMethodsViewModel::start(QCoro::Task<> task, const QString &context)
{
    fireAndForget(std::move(task), context);
}

void ContactMethodsViewModel::setLocation(const QString &location)
{
    if (m_location == location)
        return;
    m_location = location;
    Q_EMIT locationChanged();
    inputChanged();
}

void ContactMethodsViewModel::setView(QQuickItem *view)
{
    if (m_host.setView(view))
        Q_EMIT viewChanged();
}

QString ContactMethodsViewModel::routeSite() const
{
    if (m_location.isEmpty())
        return {};
    return routing::parseLocation(m_location).value(u"site").value_or(QString());
}

const ContactMethodsSetup *ContactMethodsViewModel::setup() const
{
    // A failed read shows its failure card, not an earlier setup.
    return m_state.site && !m_state.setup.hasError() ? m_state.setup.valueOrNull() : nullptr;
}

void ContactMethodsViewModel::retry()
{
    if (!isAttached() || !m_state.site)
        return;
    ProviderContainer *container = &this->container();
    // The slug is copied and passed as an argument: a coroutine keeps its parameters in its frame,
    // while captures would go with the temporary lambda.
    const QString slug = m_state.site->slug;
    start([](ProviderContainer *container, QString slug) -> QCoro::Task<> {
        co_await container->read(selfNotifyProvider(slug).notifier()).reload();
    }(container, slug), u"notify-reload"_s);
}

void ContactMethodsViewModel::openMethod(int index)
{
    const ContactMethodsSetup *shown = setup();
    // A non-null setup also proves that m_state.site is set, so it can be dereferenced below. With
    // two blocks, index 0 or 1 passes, while -1 or 2 is ignored.
    if (!isAttached() || !shown || !m_flows || index < 0 || index >= m_blocks.methods.size()
        || !m_blocks.methods[index].openable)
        return;
    start(openMethodFlow(QPointer<SiteNotifyFlows>(m_flows), shown->self, m_blocks.methods[index].method,
                         *m_state.site),
          u"notify-method"_s);
}

void ContactMethodsViewModel::quickAction(int index)
{
    if (!isAttached() || !setup() || !m_flows || index < 0 || index >= m_blocks.methods.size())
        return;
    const MethodBlockFace &block = m_blocks.methods[index];
    // A tap on a block already marked busy starts no second action.
    if (block.busy)
        return;
    switch (block.quick) {
    case MethodBlockFace::Quick::none:
        return;
    case MethodBlockFace::Quick::routeNow:
        start(m_flows->routeNow(m_state.site->slug, block.method), u"notify-route-now"_s);
        return;
    case MethodBlockFace::Quick::verify:
        start(m_flows->verifyExistingFlow(block.method, *m_state.site), u"notify-verify"_s);
        return;
    }
}

void ContactMethodsViewModel::addRow(int index)
{
    const ContactMethodsSetup *shown = setup();
    if (!isAttached() || !shown || !m_flows || index < 0 || index >= m_blocks.addRows.size())
        return;
    const AddRowFace &row = m_blocks.addRows[index];
    // The channel is dereferenced below, so a row without one has to stop here, as does a disabled
    // row.
    if (!row.channel || !row.enabled)
        return;
    start(m_flows->addMethodFlow(shown->self, *row.channel, *m_state.site, notifykeys::add), u"notify-add"_s);
}

} // namespace korvo

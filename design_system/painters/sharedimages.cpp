/*
 * Caches images by a byte key in a short list ordered by last use, and tells from the reference
 * count whether anyone outside still holds one. find() moves a hit to the front, insert() clears
 * out unheld images and trims the tail. Each cache also enters itself in a process-wide registry,
 * so that one call can purge them all.
 */
#include "design_system/painters/sharedimages.h"

#include <QMutexLocker>

#include <algorithm>

namespace korvo::ds {

namespace {

// Every cache alive, for dropUnusedEverywhere().
struct SharedImagesRegistry {
    QMutex mutex;
    std::vector<SharedImages *> caches;
};

// Built on first use inside the first cache's constructor, so it outlives caches with static
// storage, whose destructors still need it.
SharedImagesRegistry &sharedImagesRegistry()
{
    static SharedImagesRegistry registry;
    return registry;
}

} // namespace

SharedImages::SharedImages(size_t capacity)
    : m_capacity(capacity)
{
    SharedImagesRegistry &registry = sharedImagesRegistry();
    const QMutexLocker lock(&registry.mutex);
    registry.caches.push_back(this);
}

SharedImages::~SharedImages()
{
    SharedImagesRegistry &registry = sharedImagesRegistry();
    const QMutexLocker lock(&registry.mutex);
    std::erase(registry.caches, this);
}

QImage SharedImages::find(const QByteArray &look)
{
    const QMutexLocker lock(&m_mutex);
    const auto hit = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry &e) { return e.look == look; });
    if (hit == m_entries.end())
        return {};
    // Moves the hit to the front and keeps the others in order: A, B, C with a hit on C becomes C,
    // A, B.
    std::rotate(m_entries.begin(), hit, hit + 1);
    return m_entries.front().image;
}

QImage SharedImages::insert(const QByteArray &look, const QImage &image)
{
    const QMutexLocker lock(&m_mutex);
    // Looks no item shows any more go first.
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [&](Entry &e) { return e.look == look || e.image.isDetached(); }),
                    m_entries.end());
    // An older entry for this look was erased above, so a look has at most one entry.
    m_entries.insert(m_entries.begin(), Entry{look, image});
    // The tail holds the least recently used looks. Items still showing a trimmed image keep their
    // own reference to its pixels.
    if (m_entries.size() > m_capacity)
        m_entries.resize(m_capacity);
    return image;
}

size_t SharedImages::size()
{
    const QMutexLocker lock(&m_mutex);
    return m_entries.size();
}

size_t SharedImages::dropUnused()
{
    const QMutexLocker lock(&m_mutex);
    const size_t before = m_entries.size();
    std::erase_if(m_entries, [](Entry &e) { return e.image.isDetached(); });
    return before - m_entries.size();
}

size_t SharedImages::dropUnusedEverywhere()
{
    SharedImagesRegistry &registry = sharedImagesRegistry();
    // Held through the loop so that no cache can leave the registry and be destroyed midway. The
    // order is registry lock first, then a cache's own; taking them the other way round could
    // deadlock.
    const QMutexLocker lock(&registry.mutex);
    size_t dropped = 0;
    for (SharedImages *cache : registry.caches)
        dropped += cache->dropUnused();
    return dropped;
}

} // namespace korvo::ds

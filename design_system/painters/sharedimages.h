#pragma once

#include <QByteArray>
#include <QImage>
#include <QMutex>

#include <vector>

namespace korvo::ds {

// Pictures that depend only on a look (a card's rim, a box shadow), shared by
// every item of that look: an item's texture then holds the same pixels as
// the others'. An entry goes when a new one comes in and nothing but the
// cache holds its image any more, and the cache never keeps more than
// `capacity` entries; dropUnused() lets go of every picture no item shows,
// for when screens have closed. Guarded: painted items may paint on the
// render thread.
class SharedImages
{
public:
    explicit SharedImages(size_t capacity);
    ~SharedImages();
    SharedImages(const SharedImages &) = delete;
    SharedImages &operator=(const SharedImages &) = delete;

    // The image kept for `look`, or a null image.
    [[nodiscard]] QImage find(const QByteArray &look);
    // Keeps `image` for `look` and returns it.
    QImage insert(const QByteArray &look, const QImage &image);
    [[nodiscard]] size_t size();
    // Drops the pictures nothing but this cache holds; returns how many.
    size_t dropUnused();
    // dropUnused() on every cache alive.
    static size_t dropUnusedEverywhere();

private:
    struct Entry {
        QByteArray look;
        QImage image;
    };
    size_t m_capacity;
    QMutex m_mutex;
    std::vector<Entry> m_entries; // the most recently used first
};

} // namespace korvo::ds

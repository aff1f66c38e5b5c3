#pragma once

#include <QImage>
#include <QMutex>
#include <QSize>

#include <vector>

namespace korvo::ds {

// The pixels of painted items' pictures, used again. A picture of more than a
// few kilobytes is a block of its own from the system (the heap gives large
// blocks back at once), so painting an item anew used to cost mapping fresh
// pages, faulting each one in and unmapping the old block when its texture
// went, for every reading pushed to a tile. The buffers watched here become
// spares once nothing else holds them (their texture is gone or has uploaded
// them); a picture of the same size and format then takes a spare instead of
// a new block. At most `spareBytes` of spares are kept, the most recently
// freed first. Guarded: painted items may paint on the render thread.
class PictureBuffers
{
public:
    explicit PictureBuffers(qsizetype spareBytes) : m_spareLimit(spareBytes) {}

    // Pictures smaller than this are left to the heap, which reuses them well.
    static constexpr qsizetype minimumBytes = 32 * 1024;

    // An image of `pixels` in `format` whose pixels are undefined (the caller
    // paints all of them): a spare if one fits, else a new image.
    [[nodiscard]] QImage take(QSize pixels, QImage::Format format);
    // Watches `image` (handed on to a texture); it becomes a spare once
    // nothing else holds it.
    void watch(const QImage &image);
    // Lets every spare go (the buffers still shown stay watched).
    void releaseSpares();

    [[nodiscard]] qsizetype spareBytes();
    [[nodiscard]] size_t watched();

    // The process's buffers, shared by every painted item.
    static PictureBuffers &shared();

private:
    void pruneLocked();

    qsizetype m_spareLimit;
    QMutex m_mutex;
    std::vector<QImage> m_images; // the most recently watched first
};

} // namespace korvo::ds

/*
 * Recycles image memory by keeping a reference to each watched image and reading its reference
 * count. While another copy exists the buffer is in use; once the list holds the last reference it
 * is a spare that take() can hand out. One mutex guards the list, and pruning runs under it on
 * each take() and watch().
 */
#include "design_system/painters/picturebuffers.h"

#include <QMutexLocker>

#include <algorithm>

namespace korvo::ds {

QImage PictureBuffers::take(QSize pixels, QImage::Format format)
{
    {
        const QMutexLocker lock(&m_mutex);
        pruneLocked();
        const auto spare = std::find_if(m_images.begin(), m_images.end(), [&](const QImage &image) {
            // isDetached() is true when this list holds the only reference, so pixels still shown
            // elsewhere are never handed out for overwriting.
            return image.size() == pixels && image.format() == format && image.isDetached();
        });
        if (spare != m_images.end()) {
            // Moving the image out and erasing its slot leaves the caller as sole owner, so
            // painting makes no deep copy. The buffer is no longer tracked until it is passed to
            // watch() again.
            QImage image = std::move(*spare);
            m_images.erase(spare);
            return image;
        }
    }
    return QImage(pixels, format);
}

void PictureBuffers::watch(const QImage &image)
{
    if (image.isNull() || image.sizeInBytes() < minimumBytes)
        return;
    const QMutexLocker lock(&m_mutex);
    // The stored copy shares its pixels with the caller's image. The front position makes it the
    // last to be pruned.
    m_images.insert(m_images.begin(), image);
    pruneLocked();
}

void PictureBuffers::releaseSpares()
{
    const QMutexLocker lock(&m_mutex);
    m_images.erase(std::remove_if(m_images.begin(), m_images.end(), [](const QImage &image) { return image.isDetached(); }),
                   m_images.end());
}

qsizetype PictureBuffers::spareBytes()
{
    const QMutexLocker lock(&m_mutex);
    qsizetype bytes = 0;
    for (const QImage &image : m_images)
        if (image.isDetached())
            bytes += image.sizeInBytes();
    return bytes;
}

size_t PictureBuffers::watched()
{
    const QMutexLocker lock(&m_mutex);
    return m_images.size();
}

void PictureBuffers::pruneLocked()
{
    // Spares beyond the limit go, the longest unused first; the buffers still
    // held elsewhere cost nothing here.
    qsizetype kept = 0;
    m_images.erase(std::remove_if(m_images.begin(), m_images.end(),
                                  [&](const QImage &image) {
                                      if (!image.isDetached())
                                          return false;
                                      // Dropped spares count too, so after the first overflow all
                                      // later spares go. With a 2 MB limit, spares of 1.5, 1 and
                                      // 0.4 MB total 1.5, 2.5 and 2.9: only the first stays.
                                      kept += image.sizeInBytes();
                                      return kept > m_spareLimit;
                                  }),
                   m_images.end());
}

PictureBuffers &PictureBuffers::shared()
{
    // Enough for the larger pictures one push repaints on a large wall
    // (its banks, doughnut and table rows).
    static PictureBuffers buffers(2 * 1024 * 1024);
    return buffers;
}

} // namespace korvo::ds

/*
 * Turns the held base64 text into picture bytes afresh on each call; fromRawData wraps the text
 * without copying it, so the viewed characters must still exist then.
 */
#include "design_system/art/vecbytesloader.h"

using namespace Qt::StringLiterals;

namespace korvo::ds {

QByteArray VecBytesLoader::loadBytes() const
{
    return QByteArray::fromBase64(
        QByteArray::fromRawData(m_base64.data(), static_cast<qsizetype>(m_base64.size())));
}

QString VecBytesLoader::toString() const
{
    return u"VecBytesLoader("_s + QString::number(m_base64.size()) + u" b64 chars)"_s;
}

} // namespace korvo::ds

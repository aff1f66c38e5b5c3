#pragma once

#include <QByteArray>
#include <QString>

#include <string_view>

namespace korvo::ds {

// Hands one embedded vector picture, held as base64 text, to the renderer.
// Two loaders over equal text are equal, so the renderer decodes a picture
// once however many views show it.
class VecBytesLoader
{
public:
    explicit VecBytesLoader(std::string_view base64 = {})
        : m_base64(base64)
    {
    }

    [[nodiscard]] std::string_view base64() const { return m_base64; }

    // The decoded picture bytes; synchronous, so a picture shows in the frame
    // that asks for it.
    [[nodiscard]] QByteArray loadBytes() const;

    // "VecBytesLoader(<n> b64 chars)".
    [[nodiscard]] QString toString() const;

    friend bool operator==(const VecBytesLoader &, const VecBytesLoader &) = default;

private:
    std::string_view m_base64;
};

} // namespace korvo::ds

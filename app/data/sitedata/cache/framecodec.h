#pragma once
// Turns frames into the JSON text kept in the offline cache, and back.

#include "data/sitedata/frames/dataframe.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <stdexcept>

namespace korvo {

class FrameCodecError : public std::runtime_error {
public:
    explicit FrameCodecError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// The text is not JSON, or its top level is not a list.
class FrameCodecFormatError final : public FrameCodecError {
public:
    using FrameCodecError::FrameCodecError;
};

// An element or member has the wrong JSON type.
class FrameCodecTypeError final : public FrameCodecError {
public:
    using FrameCodecError::FrameCodecError;
};

// A value that cannot be written as JSON, such as a number that is not finite.
class FrameCodecEncodeError final : public FrameCodecError {
public:
    using FrameCodecError::FrameCodecError;
};

class DataFrameCodec {
public:
    // Compact JSON: one object per frame, every member written, null included.
    [[nodiscard]] static QByteArray encode(const QList<DataFrame> &frames);
    // Throws FrameCodecFormatError or FrameCodecTypeError; never returns a partial list.
    [[nodiscard]] static QList<DataFrame> decode(const QByteArray &text);
};

} // namespace korvo

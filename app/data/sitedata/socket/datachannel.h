#pragma once
// The data socket's names for the shared socket channel.

#include "core/socket/socketchannel.h"

namespace korvo {

using DataChannel = SocketChannel;
using WsDataChannel = WsSocketChannel;
using DataChannelConnector = SocketChannelConnector;

[[nodiscard]] inline std::shared_ptr<DataChannel> connectDataChannel(const QUrl &address, const QString &token)
{
    return connectSocketChannel(address, token);
}

} // namespace korvo

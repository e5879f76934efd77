/*
 * Reads are passed straight to the recording's samples of its channel.
 */
#include "host/channels/source_channel_node.h"

namespace PendrelHost {

void SourceChannelNode::Read(std::size_t record, int64_t start, std::span<float> values) {
  m_recording.ReadSamples(record, m_channel, start, values);
}

}  // namespace PendrelHost

#pragma once

#include <string_view>

// The 40-channel CB band plan. Both look-ups compare exact text: "07" is no channel, "27.2550" no tag.
namespace qlm::cb {

// The channel number ("1" to "40") of a frequency tag, or the empty view when the tag is no CB channel.
std::string_view channelOfTag(std::string_view tag);

// The frequency tag of a channel number, or the empty view when the text is not one of "1" to "40".
std::string_view tagOfChannel(std::string_view channel);

} // namespace qlm::cb

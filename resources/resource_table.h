#pragma once
// The resources built into the programs.
#include <cstdint>
#include <span>

namespace zembrik {

// The publication mark-up "PubContent", exactly as authored.
std::span<const uint8_t> embedded_publication();

} // namespace zembrik

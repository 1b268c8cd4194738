#pragma once

#include <cstdint>
#include <string>

namespace installer {

// "exit status 1" for small codes; "exit status 0xc0000005" from 65536 on,
// where codes are system status values that read best in hexadecimal.
std::string exitStatusText(std::uint32_t code);

}  // namespace installer

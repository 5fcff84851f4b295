// Bytes shown as the window shows them, for reports read as Unicode text:
// each byte the Windows-1252 character it stands for, in UTF-8, and a
// byte that stands for no character (0x81, 0x8D, 0x8F, 0x90, 0x9D) as the
// text \xHH.
#pragma once

#include <string>
#include <string_view>

namespace morvane {

// Appends `bytes` to `utf8` by the rule above.
void AppendWindows1252AsUtf8(std::string& utf8, std::string_view bytes);

}  // namespace morvane

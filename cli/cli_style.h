// The style of a brelvane-cli run: a preset, or a .brelvane file.
#pragma once

#include <optional>
#include <string>

#include "cli_options.h"

namespace brelvane::cli {

// Reads the style file that the options name or that applies to the input
// (from its folder, or from the current one for standard input, upward) into
// `options.style`; the message when there is none or it is refused.
std::optional<std::string> ResolveStyle(CliOptions &options);

}  // namespace brelvane::cli

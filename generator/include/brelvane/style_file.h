// The style file .brelvane: YAML keys named as the options of a GenerationStyle, read
// as untrusted input (it comes with a cloned project), and written back.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "brelvane/generation_style.h"

namespace brelvane {

inline constexpr std::string_view kStyleFileName = ".brelvane";
// A larger file is refused before it is parsed.
inline constexpr std::size_t kStyleFileMaxBytes = 65536;

// Why a style file was refused, and where.
struct StyleFileError {
    // The file as the caller named it.
    std::string file;
    // Counted from 1, in characters; 0 when the error concerns the whole file.
    std::size_t line = 0;
    std::size_t column = 0;
    // The key concerned, when there is one.
    std::string key;
    // In French, without the file and position: "clé inconnue « FieldPrefx »
    // (voulez-vous dire « FieldPrefix » ?)".
    std::string reason;

    // "FILE:LINE:COLUMN: reason", or "FILE: reason" without a position.
    std::string Message() const;
};

// Either the style or the error, never both.
struct StyleFileResult {
    std::optional<GenerationStyle> style;
    std::optional<StyleFileError> error;
};

// Reads a style from the bytes of a style file; `fileName` only names it in
// the error. The file is one YAML mapping of option names to plain values;
// BasedOnStyle, wherever it stands, chooses the preset that the other keys
// change (builder when it is absent). Nothing in it names a file or runs
// anything.
StyleFileResult ParseStyleFile(std::string_view bytes, std::string_view fileName);

// Reads the style file at `path`: a regular file of at most
// kStyleFileMaxBytes, never waiting on a FIFO or a device.
StyleFileResult ReadStyleFile(const std::filesystem::path &path);

// The style file that applies to a file of `folder`: the first .brelvane of
// the folder or one of its parents, up to the root.
std::optional<std::filesystem::path> FindStyleFile(const std::filesystem::path &folder);

// The style as a complete style file, every key with its value, which
// ParseStyleFile reads back to the same style.
std::string DumpStyle(const GenerationStyle &style);

}  // namespace brelvane

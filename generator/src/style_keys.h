// The keys of a style file, one per option of a GenerationStyle: how each is read from
// a plain value and written back.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "brelvane/generation_style.h"

namespace brelvane {

struct StyleKey {
    std::string_view name;
    // The values a key of choices takes, as the file spells them; empty for
    // a text or a number.
    std::span<const std::string_view> values;
    // Sets the option from a value (UTF-8); returns the reason of a refused one.
    std::optional<std::string> (*read)(GenerationStyle &style, std::string_view value);
    // The value as a style file writes it.
    std::string (*write)(const GenerationStyle &style);
};

// Every key, BasedOnStyle first, in the order a dump writes them.
std::span<const StyleKey> StyleKeys();

const StyleKey *FindStyleKey(std::string_view name);

// The known key nearest to `name` by edit distance, case aside.
std::string_view NearestStyleKey(std::string_view name);

// "« a », « b » ou « c »".
std::string ListOfValues(std::span<const std::string_view> values);

// The spellings of the presets, in the order of StylePreset.
extern const std::span<const std::string_view> kPresetNames;

}  // namespace brelvane

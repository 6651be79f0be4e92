// The options of brelvane-cli.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "brelvane/generation_style.h"

namespace brelvane::cli {

struct CliOptions {
    std::u16string className;
    // A preset, or, with styleFromFile, the style that the run reads from a
    // .brelvane file: styleFilePath, or the one found from the input's folder up.
    GenerationStyle style = kCppBuilderStyle;
    bool styleFromFile = false;
    std::optional<std::string> styleFilePath;
    // Writes the style as a complete .brelvane instead of the class.
    bool dumpStyle = false;
    bool cleaned = false;
    std::string lineBreak = "\r\n";
    std::optional<std::string> outputPath;
    // The file of the source text: the definitions go there, whatever the
    // style's Definitions, and the header to outputPath.
    std::optional<std::string> sourcePath;
    // The header's file name as the source's #include gives it; empty: the
    // base name of outputPath, or the class name and ".h".
    std::u16string headerName;
    // Absent, or "-", for standard input.
    std::optional<std::string> inputPath;
    bool help = false;
    bool version = false;
};

struct ParsedOptions {
    CliOptions options;
    // A usage error, in French, when the arguments cannot be used.
    std::optional<std::string> error;
};

// Parses the arguments that follow the program name.
ParsedOptions ParseOptions(const std::vector<std::string> &args);

extern const char *const kUsage;

}  // namespace brelvane::cli

#include "cli_options.h"

#include <string_view>

#include "brelvane/generation_style.h"
#include "brelvane/utf8.h"

namespace brelvane::cli {

const char *const kUsage =
    "Utilisation : brelvane-cli [options] [FICHIER|-]\n"
    "Écrit la déclaration d'une classe C++ et ses accesseurs à partir d'une liste\n"
    "de déclarations de membres (une par ligne, comme « int Count » ou\n"
    "« TStrings *Items »), lues dans FICHIER ou sur l'entrée standard (UTF-8).\n"
    "\n"
    "Options :\n"
    "  -c, --class NOM        nom de la classe, pris tel quel (vide par défaut)\n"
    "  -s, --style STYLE      builder (par défaut) ou standard\n"
    "      --cleaned          écrit les déclarations nettoyées au lieu de la classe\n"
    "      --eol crlf|lf      fin de ligne écrite (crlf par défaut)\n"
    "  -o, --output FICHIER   écrit dans FICHIER au lieu de la sortie standard\n"
    "  -h, --help             affiche cette aide\n"
    "      --version          affiche la version\n"
    "\n"
    "Codes de sortie : 0 réussite ; 1 erreur de génération ou mémoire insuffisante ;\n"
    "2 erreur d'utilisation, de lecture, d'encodage ou d'écriture.\n";

namespace {

std::string Quoted(std::string_view text) { return "« " + std::string(text) + " »"; }

std::optional<std::string> SetClassName(CliOptions &options, const std::string &value) {
    Utf8DecodeResult decoded = DecodeUtf8(value);
    if (decoded.invalidByteOffset)
        return "le nom de classe n'est pas en UTF-8 valide (octet invalide au décalage " +
               std::to_string(*decoded.invalidByteOffset) + ")";
    if (decoded.text.find_first_of(u"\r\n") != std::u16string::npos)
        return "le nom de classe ne peut pas contenir de saut de ligne";
    options.className = std::move(decoded.text);
    return std::nullopt;
}

std::optional<std::string> SetStyle(CliOptions &options, const std::string &value) {
    if (value == "builder")
        options.style = kCppBuilderStyle;
    else if (value == "standard")
        options.style = kStandardStyle;
    else
        return "style inconnu " + Quoted(value) + " (builder ou standard)";
    return std::nullopt;
}

std::optional<std::string> SetLineBreak(CliOptions &options, const std::string &value) {
    if (value == "crlf")
        options.lineBreak = "\r\n";
    else if (value == "lf")
        // A string, not the literal: assigning the literal trips a false -Wrestrict of GCC 12.
        options.lineBreak = std::string("\n");
    else
        return "fin de ligne inconnue " + Quoted(value) + " (crlf ou lf)";
    return std::nullopt;
}

std::optional<std::string> SetInput(CliOptions &options, const std::string &value) {
    if (options.inputPath) return "un seul fichier d'entrée est admis";
    options.inputPath = value;
    return std::nullopt;
}

using ValueSetter = std::optional<std::string> (*)(CliOptions &, const std::string &);

// The setter of an option that takes a value, or null.
ValueSetter FindValueOption(std::string_view name) {
    if (name == "-c" || name == "--class") return SetClassName;
    if (name == "-s" || name == "--style") return SetStyle;
    if (name == "--eol") return SetLineBreak;
    if (name == "-o" || name == "--output")
        return [](CliOptions &options, const std::string &value) -> std::optional<std::string> {
            if (value.empty()) return std::string("le nom du fichier de sortie est vide");
            options.outputPath = value;
            return std::nullopt;
        };
    return nullptr;
}

}  // namespace

ParsedOptions ParseOptions(const std::vector<std::string> &args) {
    ParsedOptions parsed;
    CliOptions &options = parsed.options;
    bool onlyFiles = false;
    for (std::size_t i = 0; i < args.size() && !parsed.error; ++i) {
        const std::string &arg = args[i];
        if (onlyFiles || arg == "-" || arg.empty() || arg[0] != '-') {
            parsed.error = SetInput(options, arg);
            continue;
        }
        if (arg == "--") {
            onlyFiles = true;
            continue;
        }
        if (arg == "-h" || arg == "--help") {
            options.help = true;
            continue;
        }
        if (arg == "--version") {
            options.version = true;
            continue;
        }
        if (arg == "--cleaned") {
            options.cleaned = true;
            continue;
        }
        std::string name = arg;
        std::optional<std::string> inlineValue;
        if (const std::size_t equals = arg.find('=');
            arg.rfind("--", 0) == 0 && equals != std::string::npos) {
            name = arg.substr(0, equals);
            inlineValue = arg.substr(equals + 1);
        }
        const ValueSetter setter = FindValueOption(name);
        if (!setter) {
            parsed.error = "option inconnue " + Quoted(name);
        } else if (inlineValue) {
            parsed.error = setter(options, *inlineValue);
        } else if (i + 1 < args.size()) {
            parsed.error = setter(options, args[++i]);
        } else {
            parsed.error = "l'option " + Quoted(name) + " demande une valeur";
        }
    }
    return parsed;
}

}  // namespace brelvane::cli

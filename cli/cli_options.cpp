/*
 * Turns the arguments of brelvane-cli into a ParsedOptions: the options read, or a French message
 * saying what was refused. ParseOptions runs getopt_long over copies of the arguments and passes
 * the values to the Set functions, which store a value and return nothing, or return an error and
 * leave the options as they were. The first error ends the scan. Conflicts between options are
 * checked after it, and the argument left over becomes the input path. getopt_long keeps its state
 * in global variables, so two threads must not parse at once.
 */
#include "cli_options.h"

#include <getopt.h>

#include <string_view>

#include "brelvane/brelvane.h"

namespace brelvane::cli {

// Fixed text, not built from kLongOptions: a new option needs its lines here, an entry in that
// table and a case in ParseOptions.
const char *const kUsage =
    "Utilisation : brelvane-cli [options] [FICHIER|-]\n"
    "Écrit la déclaration d'une classe C++ et ses accesseurs à partir d'une liste\n"
    "de déclarations de membres (une par ligne, comme « int Count » ou\n"
    "« TStrings *Items »), lues dans FICHIER ou, sans FICHIER ou avec « - », sur\n"
    "l'entrée standard (UTF-8).\n"
    "\n"
    "Options :\n"
    "  -c, --class=NOM        nom de la classe, pris tel quel (vide par défaut)\n"
    "  -s, --style=STYLE      builder (par défaut), standard, qt ou file (le fichier\n"
    "                         .brelvane du dossier de FICHIER ou d'un dossier\n"
    "                         au-dessus ; sans FICHIER, du dossier courant)\n"
    "      --style-file=CHEMIN  lit le style dans CHEMIN (implique --style=file)\n"
    "      --dump-style       écrit le style en fichier .brelvane complet au lieu de\n"
    "                         la classe\n"
    "      --cleaned          écrit les déclarations nettoyées au lieu de la classe\n"
    "      --eol=crlf|lf      fin de ligne écrite (crlf par défaut)\n"
    "  -o, --output=FICHIER   écrit dans FICHIER au lieu de la sortie standard\n"
    "                         (-o - : la sortie standard)\n"
    "      --source=FICHIER   écrit les définitions dans FICHIER, un source qui\n"
    "                         inclut l'en-tête, et l'en-tête dans la sortie (-o)\n"
    "      --header-name=NOM  nom de l'en-tête dans le #include du source (par\n"
    "                         défaut le nom de base du fichier de -o, ou le nom\n"
    "                         de la classe suivi de .h)\n"
    "  -h, --help             affiche cette aide\n"
    "      --version          affiche la version\n"
    "      --                 termine les options : ce qui suit est un FICHIER\n"
    "\n"
    "Une valeur suit son option (-c NOM, --class NOM), s'y colle (-cNOM) ou s'y\n"
    "joint par « = » (--class=NOM). Une option longue s'abrège tant que\n"
    "l'abréviation n'en désigne qu'une (--cla, --st).\n"
    "\n"
    "Le style qt lit les déclarations comme du C++ (initialiseurs, commentaires,\n"
    "plusieurs par ligne) et refuse, avec la ligne et la colonne, ce qui n'a pas\n"
    "d'accesseurs : membres static, références, tableaux C, fonctions...\n"
    "\n"
    "Un FICHIER ordinaire n'est remplacé, en gardant ses droits, qu'une fois toute\n"
    "la génération réussie. Un lien symbolique reste un lien : le fichier qu'il\n"
    "désigne est écrit. Un tube, un périphérique ou une socket est écrit sur place,\n"
    "jamais remplacé.\n"
    "\n"
    "Avec --source, l'en-tête et le source suivent ces règles ; si l'un ne peut\n"
    "être écrit, aucun des deux ne change. L'en-tête est remplacé le premier : si\n"
    "le remplacement du source échoue ensuite, l'en-tête est déjà nouveau, le source\n"
    "garde son contenu et le message le dit. Sans --source, un style en\n"
    "Definitions: SourceFile écrit l'en-tête puis le source dans la sortie.\n"
    "\n"
    "Codes de sortie : 0 réussite ; 1 erreur de génération (dont une déclaration\n"
    "refusée) ou mémoire insuffisante ; 2 erreur d'utilisation (dont un nom de\n"
    "classe que le style qt ne peut pas prendre), de lecture, d'encodage ou\n"
    "d'écriture.\n";

namespace {

// The values getopt_long gives the options that have no short form.
enum LongOnlyOption : int {
    // Values start at 256, above those of the short letters and of the ':' and '?' that
    // getopt_long returns. OptionName and DescribeRefusedOption rely on this when they take a
    // value over 255 for a long-only option.
    kCleanedOption = 256,
    kEolOption,
    kVersionOption,
    kDumpStyleOption,
    kHeaderNameOption,
};

// The order matters: OptionName falls back on the first entry with a given value, so "style" must
// stand before the two others that share 's'. The entry without a name ends the table for
// getopt_long; the loops over it test the name to skip that entry.
const option kLongOptions[] = {
    {"class", required_argument, nullptr, 'c'},
    // The same value as --style: getopt_long then reads an abbreviation that
    // both share, such as --st, as the first, and the index tells them apart.
    {"style", required_argument, nullptr, 's'},
    {"style-file", required_argument, nullptr, 's'},
    // The same again, so that --s stays an abbreviation of --style.
    {"source", required_argument, nullptr, 's'},
    {"dump-style", no_argument, nullptr, kDumpStyleOption},
    {"cleaned", no_argument, nullptr, kCleanedOption},
    {"eol", required_argument, nullptr, kEolOption},
    {"output", required_argument, nullptr, 'o'},
    {"header-name", required_argument, nullptr, kHeaderNameOption},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersionOption},
    {nullptr, 0, nullptr, 0},
};
// The leading colon has a missing value reported as ':' and every message
// left to us.
constexpr const char *kShortOptions = ":c:s:o:h";

std::string Quoted(std::string_view text) {
    std::string quoted = "« ";
    quoted += text;
    quoted += " »";
    return quoted;
}

// An empty name is accepted, being the default. Whether the name suits the style is not decided
// here, since a later option can still change the style.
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

// The last style option wins, as with every option.
std::optional<std::string> SetStyle(CliOptions &options, const std::string &value) {
    // A path from an earlier --style-file is kept: "--style-file=a --style=file" still reads a.
    if (value == "file") {
        options.styleFromFile = true;
        return std::nullopt;
    }
    // A preset undoes both traces of a style file, the flag and the path. Without the reset,
    // "--style-file=a -s qt -s file" would go back to a.
    if (const std::optional<StylePreset> preset = ParsePresetName(value)) {
        options.style = GenerationStyle(*preset);
        options.styleFromFile = false;
        options.styleFilePath.reset();
        return std::nullopt;
    }
    std::string message = "style inconnu ";
    message += Quoted(value);
    message += " (builder, standard, qt ou file)";
    return message;
}

// Only the path is recorded; the file is not opened here, so one that doesn't exist passes this
// step.
std::optional<std::string> SetStyleFile(CliOptions &options, const std::string &value) {
    if (value.empty()) return "le nom du fichier de style est vide";
    options.styleFromFile = true;
    options.styleFilePath = value;
    return std::nullopt;
}

// The comparison is exact: "CRLF" in capitals is refused. The bytes of the line break are stored,
// not the option's word.
std::optional<std::string> SetLineBreak(CliOptions &options, const std::string &value) {
    if (value == "crlf" || value == "lf") {
        options.lineBreak = value == "crlf" ? "\r\n" : "\n";
        return std::nullopt;
    }
    std::string message = "fin de ligne inconnue ";
    message += Quoted(value);
    message += " (crlf ou lf)";
    return message;
}

// "-" is stored like any other path; nothing here gives it a meaning of its own.
std::optional<std::string> SetOutput(CliOptions &options, const std::string &value) {
    if (value.empty()) return "le nom du fichier de sortie est vide";
    options.outputPath = value;
    return std::nullopt;
}

std::optional<std::string> SetSource(CliOptions &options, const std::string &value) {
    if (value.empty()) return "le nom du fichier source est vide";
    options.sourcePath = value;
    return std::nullopt;
}

// The name is written between the quotes of an #include line.
std::optional<std::string> SetHeaderName(CliOptions &options, const std::string &value) {
    // An empty name would leave an #include of nothing.
    if (value.empty()) return "le nom de l'en-tête est vide";
    Utf8DecodeResult decoded = DecodeUtf8(value);
    if (decoded.invalidByteOffset)
        return "le nom de l'en-tête n'est pas en UTF-8 valide (octet invalide au décalage " +
               std::to_string(*decoded.invalidByteOffset) + ")";
    // A quote would end the name early and a line break would split the #include line. Letters
    // outside ASCII pass: the test stops only the codes below 0x20, 0x7F and the quote.
    for (const char16_t c : decoded.text)
        if (c < 0x20 || c == 0x7F || c == u'"')
            return "le nom de l'en-tête ne peut pas contenir de guillemet ni de caractère de "
                   "contrôle";
    options.headerName = std::move(decoded.text);
    return std::nullopt;
}

// The option as the user knows it: "--class" for a long spelling, "-c" for
// a short one.
std::string OptionName(int value, std::string_view argument) {
    // Two long options share a value: the spelling tells which one it was.
    if (argument.starts_with("--")) {
        // Drops the dashes and any value: in "--class=X" the '=' is at 7, so five characters from
        // position 2 give "class". Without '=', npos - 2 is still longer than any argument and
        // substr stops at its end.
        const std::string_view spelled = argument.substr(2, argument.find('=') - 2);
        // The exact spelling is tried before prefixes: "style" also begins "style-file", so
        // counting prefixes would find two.
        for (const option &longOption : kLongOptions)
            if (longOption.name && longOption.val == value && longOption.name == spelled)
                return std::string("--") + longOption.name;
        // An abbreviation of only one of them, as --sou is of --source.
        const option *only = nullptr;
        // "--sou" begins one entry with the value 's' and gives "--source". "--st" begins two, so
        // the count rules it out and the fallback below names the first, "--style".
        int count = 0;
        for (const option &longOption : kLongOptions)
            if (longOption.name && longOption.val == value &&
                std::string_view(longOption.name).starts_with(spelled)) {
                only = &longOption;
                ++count;
            }
        if (count == 1) return std::string("--") + only->name;
    }
    // Reached by long spellings not settled above and by long-only values, which have no letter to
    // show after a single dash.
    if (argument.starts_with("--") || value > 255) {
        for (const option &longOption : kLongOptions)
            if (longOption.name && longOption.val == value)
                return std::string("--") + longOption.name;
    }
    return std::string("-") + static_cast<char>(value);
}

// The message of an option getopt_long refused: `value` is its optopt and
// `argument` the argument it was read from.
std::string DescribeRefusedOption(int value, std::string_view argument) {
    // These are the options without a value, refused because one was joined to them, as in
    // "--help=x". An unknown short letter can't be 'h', which kShortOptions declares.
    if (value == 'h' || value > 255) {
        std::string message = "l'option ";
        message += Quoted(OptionName(value, argument));
        message += " ne prend pas de valeur";
        return message;
    }
    // For an unknown short letter optopt holds that letter. It is 0 for a long spelling that is
    // unknown or ambiguous, which is why the rest can count on the leading "--" when it skips two
    // characters.
    if (value != 0) return "option inconnue " + Quoted(std::string("-") + static_cast<char>(value));

    // A long spelling that names no option, or more than one.
    const std::string_view spelled = argument.substr(0, argument.find('='));
    // Gathers the options that the spelling begins: "--c" finds --class and --cleaned.
    std::vector<std::string> candidates;
    for (const option &longOption : kLongOptions)
        if (longOption.name && std::string_view(longOption.name).starts_with(spelled.substr(2)))
            candidates.push_back(Quoted(std::string("--") + longOption.name));
    // An abbreviation of a single option would have been accepted by getopt_long, so fewer than
    // two candidates means that nothing matches.
    if (candidates.size() < 2) return "option inconnue " + Quoted(spelled);
    std::string message = "l'option ";
    message += Quoted(spelled);
    message += " est ambiguë : ";
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        // Commas separate the names except before the last: two give "A ou B", three "A, B ou C".
        if (i > 0) message += i + 1 < candidates.size() ? ", " : " ou ";
        message += candidates[i];
    }
    return message;
}

}  // namespace

// `args` holds no program name; one is put in front because getopt_long begins reading at index 1.
// Errors are returned in the result, never printed.
ParsedOptions ParseOptions(const std::vector<std::string> &args) {
    ParsedOptions parsed;
    CliOptions &options = parsed.options;

    // getopt_long reorders the pointers, never the strings they point to.
    std::string program = "brelvane-cli";
    // getopt_long wants pointers to writable characters, so the strings are copied. argv points
    // into these copies: nothing may be added to `arguments` once the pointers are taken.
    std::vector<std::string> arguments = args;
    std::vector<char *> argv = {program.data()};
    for (std::string &argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    // The closing null pointer is not counted.
    const int argc = static_cast<int>(argv.size() - 1);

    // 0 has glibc start a new scan, as a later run in the same process needs.
    optind = 0;
    opterr = 0;
    int longIndex = -1;
    // longIndex is reset before each call because getopt_long leaves it alone for a short option:
    // in "--source=a.cpp -s qt", a stale index would make "qt" the source file. The error is
    // tested first, so the scan stops before another option is read.
    for (int value;
         !parsed.error && (longIndex = -1, value = getopt_long(argc, argv.data(), kShortOptions,
                                                               kLongOptions, &longIndex)) != -1;) {
        // The argument that getopt_long has just read (or is still reading).
        const std::string_view argument = argv[optind > 1 ? optind - 1 : 1];
        // optarg is null for an option without a value, and a std::string can't be made from null.
        const std::string optionValue = optarg ? optarg : "";
        switch (value) {
            case 'c':
                parsed.error = SetClassName(options, optionValue);
                break;
            // Three long options arrive here and the table's index tells them apart. The short -s
            // has no index, gets an empty name and so sets the style.
            case 's': {
                const std::string_view name =
                    longIndex >= 0 ? kLongOptions[static_cast<std::size_t>(longIndex)].name : "";
                parsed.error = name == "style-file" ? SetStyleFile(options, optionValue)
                               : name == "source"   ? SetSource(options, optionValue)
                                                    : SetStyle(options, optionValue);
                break;
            }
            case kDumpStyleOption:
                options.dumpStyle = true;
                break;
            case kEolOption:
                parsed.error = SetLineBreak(options, optionValue);
                break;
            case 'o':
                parsed.error = SetOutput(options, optionValue);
                break;
            case kHeaderNameOption:
                parsed.error = SetHeaderName(options, optionValue);
                break;
            case kCleanedOption:
                options.cleaned = true;
                break;
            // Only a flag is set and the scan goes on, so a wrong option after -h is still
            // reported as an error.
            case 'h':
                options.help = true;
                break;
            case kVersionOption:
                options.version = true;
                break;
            // The option is the last argument read in this case, since no value followed it, so
            // `argument` holds its spelling for OptionName.
            case ':':
                parsed.error =
                    "l'option " + Quoted(OptionName(optopt, argument)) + " demande une valeur";
                break;
            default:
                parsed.error = DescribeRefusedOption(optopt, argument);
                break;
        }
    }
    // `options` may hold what was read before the error, so a caller must look at the error first.
    if (parsed.error) return parsed;
    // Checked once the scan is over, so the order in which the options were given makes no
    // difference. With both --cleaned and --dump-style, the message names --cleaned.
    if (options.sourcePath && (options.cleaned || options.dumpStyle)) {
        parsed.error = std::string("l'option « --source » ne va pas avec « ") +
                       (options.cleaned ? "--cleaned" : "--dump-style") + " »";
        return parsed;
    }

    // What is left, "-" included, names the input.
    for (int i = optind; i < argc; ++i) {
        // getopt_long moves the operands behind the options, so a file named before an option is
        // found here too. A second one is an error, and the first stays in inputPath.
        if (options.inputPath) {
            parsed.error = "un seul fichier d'entrée est admis";
            break;
        }
        options.inputPath = argv[static_cast<std::size_t>(i)];
    }
    return parsed;
}

}  // namespace brelvane::cli

/*
 * Settles the arguments before the server starts, in two passes. The first looks through them all
 * for a request for help or the version; the second refuses the first one that is not --stdio. The
 * caller gets an empty result, and may serve, only when neither pass returns. Both texts go
 * through one function, which turns a failed write into an exit code.
 */
#include "command_line.h"

#include <cerrno>
#include <ostream>

#include "output_failure.h"

namespace brelvane::lsp {
namespace {

const char *const kUsage =
    "Utilisation : brelvane-lsp [--stdio]\n"
    "Serveur du protocole Language Server Protocol 3.17 sur l'entrée et la sortie\n"
    "standard : sur les lignes de déclarations sélectionnées (une par ligne, comme\n"
    "« int Count »), il offre les actions « Générer la classe NOM (C++Builder) »,\n"
    "« … (Standard) », « … (Qt) », « … (style du projet) » là où un fichier\n"
    ".brelvane s'applique, « Générer NOM.h et NOM.cpp » dans un en-tête et\n"
    "« Nettoyer les déclarations ».\n"
    "Il se lance depuis l'éditeur, jamais à la main ; voir man brelvane-lsp.\n"
    "\n"
    "Options :\n"
    "      --stdio            messages sur l'entrée et la sortie standard (toujours)\n"
    "  -h, --help             affiche cette aide\n"
    "      --version          affiche la version\n"
    "\n"
    "Codes de sortie : 0 fin demandée par « exit » après « shutdown » ; 1 « exit »\n"
    "sans « shutdown », fin de l'entrée, en-tête illisible ou écriture impossible\n"
    "sur la sortie standard ; 2 erreur d'utilisation, aide ou version impossible\n"
    "à écrire.\n";

const char *const kVersionText =
    "brelvane-lsp (Brelvane) " BRELVANE_VERSION
    "\n"
    "Copyright (C) 2026 les développeurs de Brelvane\n"
    "Licence MIT : logiciel libre, fourni tel quel, sans aucune garantie.\n";

int Answer(const char *text, std::ostream &out, std::ostream &err) {
    // The stream tells that a write failed but not why. Clearing errno first keeps a value left by
    // an earlier call from being given as the cause.
    errno = 0;
    out << text;
    // Text still in the buffer has not failed yet: the flush makes a full disk show before 0 is
    // returned.
    out.flush();
    if (out) return 0;
    // Copied before the next write, which may change errno.
    const int error = errno;
    err << "brelvane-lsp: " << CannotWriteStandardOutput(error) << '\n';
    return kExitUsage;
}

}  // namespace

std::optional<int> AnswerCommandLine(const std::vector<std::string> &args, std::ostream &out,
                                     std::ostream &err) {
    // Help wins over a bad argument wherever it stands: "--foo --help" prints the help and returns
    // 0.
    for (const std::string &arg : args) {
        if (arg == "-h" || arg == "--help") return Answer(kUsage, out, err);
        if (arg == "--version") return Answer(kVersionText, out, err);
    }
    for (const std::string &arg : args) {
        // Many editors start their servers with --stdio: it is what this one does anyway.
        if (arg == "--stdio") continue;
        err << "brelvane-lsp: "
            << (arg.starts_with('-') ? "option inconnue « " : "argument en trop « ") << arg
            << " » (voir brelvane-lsp --help)\n";
        return kExitUsage;
    }
    return std::nullopt;
}

}  // namespace brelvane::lsp

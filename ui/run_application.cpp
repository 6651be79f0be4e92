#include "run_application.h"

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "tapplication.h"
#include "unit1.h"
#include "utf8_locale.h"

// The icons live in a static library, whose resources are registered by hand.
static void RegisterResources() { Q_INIT_RESOURCE(resources); }

namespace brelvane::ui {
namespace {

constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};
// The exit code of a help or a version that could not be written.
constexpr int kExitNotWritten = 2;

// The toolkit ends the process when it cannot start, for instance without a
// display; the program still says why and ends with 0.
void EndOnFatalStartupMessage(QtMsgType type, const QMessageLogContext &, const QString &message) {
    std::fprintf(stderr, "brelvane: %s\n", qPrintable(message));
    if (type == QtFatalMsg) std::_Exit(0);
}

// The installed theme's icon, or the built-in one drawn at each size so that
// no size is a blurred copy of another.
QIcon ApplicationIcon() {
    QIcon builtIn;
    for (int size : kIconSizes)
        builtIn.addFile(QStringLiteral(":/brelvane/icon-%1.png").arg(size), QSize(size, size));
    return QIcon::fromTheme(QStringLiteral("brelvane"), builtIn);
}

void AddOptions(QCommandLineParser &parser) {
    parser.setApplicationDescription(QStringLiteral(
        "Écrit le texte d'une classe C++ (un champ privé, un accesseur en lecture et un en "
        "écriture par membre)\nà partir d'un nom de classe et des déclarations de ses membres.\n"
        "Les options de Qt, telles que -platform et -style, sont transmises à la boîte à outils."));
    parser.addOption(QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("Affiche cette aide.")));
    parser.addOption(
        QCommandLineOption({QStringLiteral("v"), QStringLiteral("version")},
                           QStringLiteral("Affiche le nom et la version du programme.")));
}

// A standard output or error that the program was started without (">&-")
// stays without: its number is held by a descriptor open for reading only, on
// which a write fails as on a closed one, with EBADF. Otherwise the first file
// or event descriptor the toolkit opens would take the number, and the help
// or a message would be written into it.
void HoldClosedStandardStreams() {
    for (const int stream : {STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(stream, F_GETFD) != -1 || errno != EBADF) continue;
        const int held = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (held >= 0 && held != stream) {
            ::dup2(held, stream);
            ::close(held);
        }
    }
}

bool IsHelpOrVersionOption(const char *argument) {
    for (const char *option : {"-h", "--help", "-v", "--version"})
        if (std::strcmp(argument, option) == 0) return true;
    return false;
}

// --help and --version are answered without a display: a plain application
// object is enough for the translated texts. A text that cannot be written
// (a closed or full standard output) is an error, given with its reason.
int PrintHelpOrVersion(int argc, char **argv) {
    // The usage line names the program as it is installed, not the path it was started by.
    char programName[] = "brelvane";
    argv[0] = programName;
    QCoreApplication core(argc, argv);
    SetUpApplication(core);
    QCommandLineParser parser;
    AddOptions(parser);
    // Toolkit options such as -style are unknown here; they change no text.
    (void)parser.parse(QCoreApplication::arguments());
    const QString text = parser.isSet(QStringLiteral("version"))
                             ? QCoreApplication::applicationName() + QLatin1Char(' ') +
                                   QCoreApplication::applicationVersion() + QLatin1Char('\n')
                             : parser.helpText();
    errno = 0;
    const bool written =
        std::fputs(text.toLocal8Bit().constData(), stdout) >= 0 && std::fflush(stdout) == 0;
    if (written) return 0;
    const int error = errno;
    std::fprintf(stderr, "brelvane: impossible d'écrire sur la sortie standard%s%s\n",
                 error > 0 ? " : " : "", error > 0 ? std::strerror(error) : "");
    return kExitNotWritten;
}

}  // namespace

void SetUpApplication(QCoreApplication &toolkit) {
    QCoreApplication::setApplicationName(QStringLiteral("brelvane"));
    QCoreApplication::setApplicationVersion(QStringLiteral(BRELVANE_VERSION));
    // The window is French whatever the locale, and so are the toolkit's own
    // texts: context menus, standard buttons, the command-line help.
    auto *translator = new QTranslator(&toolkit);
    if (translator->load(QStringLiteral("qtbase_fr"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    if (qobject_cast<QGuiApplication *>(&toolkit)) {
        RegisterResources();
        QGuiApplication::setWindowIcon(ApplicationIcon());
    }
}

std::unique_ptr<TForm1> ShowMainWindow() {
    auto form = std::make_unique<TForm1>();
    form->setWindowIcon(QApplication::windowIcon());
    form->show();
    return form;
}

int RunApplication(int argc, char **argv) noexcept {
    char fallbackName[] = "brelvane";
    char *fallbackArguments[] = {fallbackName, nullptr};
    if (argc < 1 || !argv || !argv[0]) {
        argc = 1;
        argv = fallbackArguments;
    }
    HoldClosedStandardStreams();
    TakeUtf8LocaleWhenPlain();
    try {
        for (int i = 1; i < argc; ++i)
            if (IsHelpOrVersionOption(argv[i])) return PrintHelpOrVersion(argc, argv);

        const QtMessageHandler previousHandler = qInstallMessageHandler(EndOnFatalStartupMessage);
        QApplication toolkit(argc, argv);
        qInstallMessageHandler(previousHandler);
        SetUpApplication(toolkit);
        // The toolkit has taken its own options out; anything left is unknown.
        QCommandLineParser parser;
        AddOptions(parser);
        if (!parser.parse(QCoreApplication::arguments())) {
            std::fprintf(stderr, "brelvane: %s\n", qPrintable(parser.errorText()));
            return 0;
        }
        TApplication application;
        Application = &application;
        std::unique_ptr<TForm1> form;
        const bool started = application.Guard([&form] { form = ShowMainWindow(); });
        if (started) QApplication::exec();
        form.reset();
        Application = nullptr;
    } catch (...) {
        // Nothing can be shown without the toolkit; the program still ends normally.
    }
    return 0;
}

}  // namespace brelvane::ui

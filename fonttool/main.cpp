#include "fonttool/DialogIo.h"
#include "fonttool/Driver.h"
#include "fonttool/StreamIo.h"

#include <cstdlib>
#include <iostream>

#include <unistd.h>

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv, argv + argc);
    // Started from the desktop (its entry passes --dialogs) there is no terminal:
    // the messages go into message boxes, and to standard error when no box can be shown.
    const bool dialogs = args.size() > 1 && args[1] == "--dialogs";
    if (dialogs)
        args.erase(args.begin() + 1);
    const bool errTerminal = ::isatty(STDERR_FILENO) != 0;
    const corvelle::Language language =
        corvelle::LanguageFromLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
    corvelle::StreamIo terminal(dialogs ? std::cerr : std::cout, std::cerr, std::cin,
                                errTerminal && ::isatty(STDIN_FILENO) != 0, errTerminal, language);
    if (!dialogs)
        return corvelle::RunDriver(args, terminal);
    corvelle::DialogIo boxes(corvelle::DialogIo::HelperBesideExecutable(), language, terminal);
    return corvelle::RunDriver(args, boxes);
}

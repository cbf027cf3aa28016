#include "fonttool/Driver.h"

#include <cstdlib>
#include <iostream>

#include <unistd.h>

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv, argv + argc);
    const bool errTerminal = ::isatty(STDERR_FILENO) != 0;
    corvelle::DriverIo io{std::cout,
                          std::cerr,
                          std::cin,
                          errTerminal && ::isatty(STDIN_FILENO) != 0,
                          errTerminal,
                          corvelle::LanguageFromLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                                                       std::getenv("LANG"))};
    return corvelle::RunDriver(args, io);
}
